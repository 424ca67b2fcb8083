#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

void exportWithdrawals(std::vector<Record> withdrawals, DaySums& days, const FileSink& write) {
  sortByText(withdrawals, "at");
  MonthFiles files;
  for (const Record& withdrawal : withdrawals) {
    std::string_view date = text(withdrawal, "date");
    if (date.size() < 10) continue;
    CsvFile& table = monthTable(
        files, date.substr(0, 7),
        {"Fecha", "Hora", "Tipo", "Producto", "Cantidad", "Costo / Monto", "Nota", "Cargado por"});
    double amount = number(withdrawal, "amount");
    bool goods = text(withdrawal, "kind") == "mercaderia";
    table.addRow({rearrangedDate(date), text(withdrawal, "time"),
                  goods ? "Consumo propio (a costo)" : "Retiro de dinero",
                  text(withdrawal, "productName"), fnum(number(withdrawal, "qty")), fnum(amount),
                  text(withdrawal, "note"), text(withdrawal, "userName")});

    DaySum& day = days[std::string(date)];
    (goods ? day.own : day.drawn) += amount;
  }
  writeMonths(files, "retiros-y-consumo-", write);
}

}  // namespace exports
