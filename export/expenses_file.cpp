/*
 * Builds the expenses table and adds the same amounts to the daily totals in a single pass, so
 * both cover the same records.
 */
#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

CsvFile expensesFile(const Records& expenses, DocReader& reader, DaySums& days) {
  CsvFile table{"Fecha", "Hora", "Categoría", "Detalle", "Medio de pago", "Monto", "Cargado por"};
  for (const Entry* entry : expenses) {
    Record expense = reader.read(*entry);
    std::string_view date = text(expense, "date");
    // A record without a full date is left out of the table and the totals alike.
    if (date.size() < 10) continue;
    std::string_view method = text(expense, "method");
    // Set before the row and the sums, so an expense with no method is both shown and counted as
    // cash.
    if (method.empty()) method = "efectivo";
    double amount = number(expense, "amount");
    table.addRow({rearrangedDate(date), text(expense, "time"), text(expense, "category"),
                  text(expense, "description"), method, fmoney(amount), text(expense, "userName")});

    DaySum& day = days[std::string(date)];
    day.exp += amount;
    if (method == "efectivo") day.cashExp += amount;
  }
  return table;
}

}  // namespace exports
