#include <string>

#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

// Customer payments are not part of the summary, and money taken by the
// owner lowers the cash but not the result. The screens' cash net counts the
// customers' payments in cash; the header says this one does not.
CsvFile summaryFile(const DaySums& days) {
  CsvFile file{"Fecha",
               "Tickets",
               "Ventas",
               "Costo mercadería",
               "Ganancia bruta",
               "Gastos",
               "Consumo propio",
               "Resultado",
               "Ventas en efectivo",
               "Gastos en efectivo",
               "Compras en efectivo",
               "Retiros de dinero",
               "Efectivo neto sin cobros de fiado"};
  for (const auto& [key, d] : days) {
    file.addRow({rearrangedDate(key), std::to_string(d.tickets), fmoney(d.rev), fmoney(d.cost),
                 fmoney(d.rev - d.cost), fmoney(d.exp), fmoney(d.own),
                 fmoney(d.rev - d.cost - d.exp - d.own), fmoney(d.cashSales), fmoney(d.cashExp),
                 fmoney(d.cashBuy), fmoney(d.drawn),
                 fmoney(d.cashSales - d.cashExp - d.cashBuy - d.drawn)});
  }
  return file;
}

}  // namespace exports
