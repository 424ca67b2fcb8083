/*
 * Writes the customer credit files in two passes. The first writes a row per movement and sums
 * what each customer owes; the second looks those sums up by customer id, so the movements must be
 * read first. With no movements and no customers, neither file is written.
 */
#include <map>
#include <string>

#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

void creditFiles(const Records& moveEntries, const Records& customerEntries, DocReader& reader,
                 const FileSink& write) {
  if (moveEntries.empty() && customerEntries.empty()) return;

  // Balances come from the movements alone; no stored balance is read.
  std::map<std::string, double, std::less<>> balances;
  CsvFile movesFile{"Fecha", "Hora",  "Cliente", "Tipo",       "Medio",
                    "Monto", "Venta", "Nota",    "Cargado por"};
  for (const Entry* entry : moveEntries) {
    Record move = reader.read(*entry);
    double amount = number(move, "amount");
    double& balance = balances[std::string(text(move, "customerId"))];
    bool payment = text(move, "type") == "pago";
    // Anything that is not "pago" adds to the debt: a charge of 500 and a payment of 200 leave
    // 300. The row below shows the amount as stored, and its type column tells the direction.
    balance += payment ? -amount : amount;
    std::string_view date = text(move, "date");
    movesFile.addRow({date.size() >= 10 ? rearrangedDate(date) : std::string(date),
                      text(move, "time"), text(move, "customerName"),
                      payment ? "Pago del cliente" : "Se llevó fiado", text(move, "method"),
                      fmoney(amount), text(move, "saleId"), text(move, "note"),
                      text(move, "userName")});
  }
  write("fiado-movimientos.csv", movesFile);

  CsvFile customersFile{"Cliente", "Teléfono", "Debe", "Límite", "Pasó el límite", "Nota"};
  for (const Entry* entry : customerEntries) {
    Record customer = reader.read(*entry);
    auto it = balances.find(customer.id);
    double balance = it == balances.end() ? 0 : it->second;
    double limit = number(customer, "limit");
    std::string phone = keptText(text(customer, "phone"));
    // A limit of zero or less is never reported as passed, nor is a balance exactly equal to the
    // limit.
    customersFile.addRow({text(customer, "name"), phone, fmoney(balance),
                          fmoney(limit), limit > 0 && balance > limit ? "SÍ" : "",
                          text(customer, "note")});
  }
  write("fiado-clientes.csv", customersFile);
}

}  // namespace exports
