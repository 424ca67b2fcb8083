#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

void exportExpenses(std::vector<Record> expenses, DaySums& days, const FileSink& write) {
  sortByText(expenses, "date");
  MonthFiles files;
  for (const Record& expense : expenses) {
    std::string_view date = text(expense, "date");
    if (date.size() < 10) continue;
    CsvFile& table = monthTable(
        files, date.substr(0, 7),
        {"Fecha", "Hora", "Categoría", "Detalle", "Medio de pago", "Monto", "Cargado por"});
    std::string_view method = text(expense, "method");
    if (method.empty()) method = "efectivo";
    double amount = number(expense, "amount");
    table.addRow({rearrangedDate(date), text(expense, "time"), text(expense, "category"),
                  text(expense, "description"), method, fnum(amount), text(expense, "userName")});

    DaySum& day = days[std::string(date)];
    day.exp += amount;
    if (method == "efectivo") day.cashExp += amount;
  }
  writeMonths(files, "gastos-", write);
}

}  // namespace exports
