/*
 * Writes the withdrawals table and adds each row's amount to its day's sums, creating the day when
 * it is new. A record whose date is under 10 bytes enters neither.
 */
#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

CsvFile withdrawalsFile(const Records& withdrawals, DocReader& reader, DaySums& days) {
  CsvFile table{"Fecha", "Hora", "Tipo", "Producto", "Cantidad", "Costo / Monto", "Nota", "Cargado por"};
  for (const Entry* entry : withdrawals) {
    Record withdrawal = reader.read(*entry);
    std::string_view date = text(withdrawal, "date");
    if (date.size() < 10) continue;
    double amount = number(withdrawal, "amount");
    // Any kind other than "mercaderia", a missing one included, counts as money: an amount of 1500
    // then goes to drawn, not own.
    bool goods = text(withdrawal, "kind") == "mercaderia";
    table.addRow({rearrangedDate(date), text(withdrawal, "time"),
                  goods ? "Consumo propio (a costo)" : "Retiro de dinero",
                  text(withdrawal, "productName"), fnum(number(withdrawal, "qty")), fmoney(amount),
                  text(withdrawal, "note"), text(withdrawal, "userName")});

    DaySum& day = days[std::string(date)];
    (goods ? day.own : day.drawn) += amount;
  }
  return table;
}

}  // namespace exports
