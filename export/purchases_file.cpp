/*
 * Reads purchases for two outputs: purchasesFile writes a row per purchase, and purchaseDays adds
 * the cash paid for them to the daily sums. Both leave out a purchase whose date is under 10
 * bytes, the least that rearrangedDate needs.
 */
#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

CsvFile purchasesFile(const Records& purchases, DocReader& reader) {
  CsvFile table{"Fecha", "Hora", "Producto", "Cantidad", "Costo unitario", "Total pagado",
                "Proveedor", "Estado", "Medio de pago", "Fecha de pago", "Cargado por"};
  for (const Entry* entry : purchases) {
    Record purchase = reader.read(*entry);
    std::string_view date = text(purchase, "date");
    if (date.size() < 10) continue;
    bool paid = flag(purchase, "paid");
    table.addRow({rearrangedDate(date), text(purchase, "time"), text(purchase, "productName"),
                  fnum(number(purchase, "qty")), fmoney(number(purchase, "unitCost")),
                  fmoney(number(purchase, "amount")), text(purchase, "supplier"),
                  paid ? "Pagada" : "A pagar al proveedor", text(purchase, "paidMethod"),
                  dayCell(text(purchase, "paidDate")), text(purchase, "userName")});
  }
  return table;
}

void purchaseDays(const Records& purchases, DocReader& reader, DaySums& days) {
  for (const Entry* entry : purchases) {
    Record purchase = reader.read(*entry);
    std::string_view date = text(purchase, "date");
    if (date.size() < 10) continue;
    // Every day with a purchase gets a summary row, even with nothing paid.
    days.try_emplace(std::string(date));
    // A paid purchase that names no method counts as cash.
    std::string_view paidMethod = text(purchase, "paidMethod");
    if (flag(purchase, "paid") && (paidMethod.empty() || paidMethod == "efectivo")) {
      // Cash counts on the day of payment: bought 2025-03-30 and paid 2025-04-02, the amount goes
      // to April 2, while March 30 gets a row with nothing added. Without a full paid date it
      // falls on the purchase's own day.
      std::string_view paidDate = text(purchase, "paidDate");
      std::string_view cashDay = paidDate.size() >= 10 ? paidDate : date;
      days[std::string(cashDay)].cashBuy += number(purchase, "amount");
    }
  }
}

}  // namespace exports
