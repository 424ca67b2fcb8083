#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

void exportPurchases(std::vector<Record> purchases, DaySums& days, const FileSink& write) {
  if (purchases.empty()) return;
  sortByText(purchases, "at");
  MonthFiles files;
  for (const Record& purchase : purchases) {
    std::string_view date = text(purchase, "date");
    if (date.size() < 10) continue;
    CsvFile& table =
        monthTable(files, date.substr(0, 7),
                   {"Fecha", "Hora", "Producto", "Cantidad", "Costo unitario", "Total pagado",
                    "Proveedor", "Estado", "Medio de pago", "Fecha de pago", "Cargado por"});
    bool paid = flag(purchase, "paid");
    double amount = number(purchase, "amount");
    std::string_view paidDate = text(purchase, "paidDate");
    table.addRow({rearrangedDate(date), text(purchase, "time"), text(purchase, "productName"),
                  fnum(number(purchase, "qty")), fnum(number(purchase, "unitCost")), fnum(amount),
                  text(purchase, "supplier"), paid ? "Pagada" : "A pagar al proveedor",
                  text(purchase, "paidMethod"), paidDate, text(purchase, "userName")});

    // Every day with a purchase gets a summary row, even with nothing paid.
    days.try_emplace(std::string(date));
    std::string_view paidMethod = text(purchase, "paidMethod");
    if (paid && (paidMethod.empty() || paidMethod == "efectivo")) {
      std::string_view cashDay = paidDate.size() >= 10 ? paidDate : date;
      days[std::string(cashDay)].cashBuy += amount;
    }
  }
  writeMonths(files, "compras-", write);
}

}  // namespace exports
