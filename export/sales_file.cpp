/*
 * Writes the sales table and, in the same pass, adds each sale that counts to its local day's
 * sums. salesFile parses the sale's instant, has LocalDates turn it into local texts, and takes
 * the payment parts from salePays for both the payment cell and the day's cash. A voided sale gets
 * a row but no sums; one whose instant does not parse gets neither.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {
namespace {
struct PayPart {
  std::string_view method;
  double amount;
};

// The payment parts above 0; a sale without any is paid whole by its own
// method (cash when it names none).
std::vector<PayPart> salePays(const Record& sale) {
  std::vector<PayPart> parts;
  if (const auto* payments = field(sale, "payments"); payments && payments->is_array()) {
    for (const auto& element : payments->get_array()) {
      if (!element.is_object()) continue;
      // Wrapping the element in a Record with an empty id lets text and number read it like a
      // stored record.
      Record part{{}, &element.get_object()};
      double amount = number(part, "amount");
      if (amount > 0) parts.push_back({text(part, "method"), amount});
    }
  }
  // The fallback is not held to the above-0 rule, so the result is never empty: a sale with total
  // 0 gives one part of 0.
  if (parts.empty()) {
    std::string_view method = text(sale, "method");
    parts.push_back({method.empty() ? "efectivo" : method, number(sale, "total")});
  }
  return parts;
}

// "efectivo 500 + cuenta 300"
std::string partsCell(const std::vector<PayPart>& parts) {
  std::string out;
  for (const PayPart& p : parts) {
    if (!out.empty()) out += " + ";
    out.append(p.method).append(" ").append(fmoney(p.amount));
  }
  return out;
}

// "Alfajor x2 | Yerba x1"
std::string detail(const Record& sale) {
  std::string out;
  const auto* items = field(sale, "items");
  if (!items || !items->is_array()) return out;
  bool first = true;
  for (const auto& element : items->get_array()) {
    if (!element.is_object()) continue;
    Record item{{}, &element.get_object()};
    if (!first) out += " | ";
    first = false;
    out.append(text(item, "name")).append(" x").append(fnum(number(item, "qty")));
  }
  return out;
}
}  // namespace

CsvFile salesFile(const Records& sales, DocReader& reader, LocalDates& dates, DaySums& days) {
  CsvFile table{"Fecha", "Hora", "Ticket", "Cajero", "Medio de pago", "Total", "Costo", "Ganancia bruta",
                "Detalle", "Estado"};
  for (const Entry* entry : sales) {
    Record sale = reader.read(*entry);
    std::optional<std::int64_t> at = parseRfc3339(text(sale, "at"));
    if (!at) continue;
    // This refers to the stamp inside dates, which the next call to at overwrites.
    const LocalStamp& when = dates.at(*at);
    std::vector<PayPart> parts = salePays(sale);
    double total = number(sale, "total");
    double cost = number(sale, "cost");
    // A voided row has zeros in its money columns, so adding up a column ignores it; the amount
    // survives in the state text. The early continue also keeps the sale from creating a day.
    if (flag(sale, "voided")) {
      std::string state =
          "ANULADA (" + fmoney(total) + ") por " + std::string(text(sale, "voidedBy"));
      table.addRow({when.cellDate, when.cellTime, sale.id, text(sale, "userName"), partsCell(parts),
                    "0", "0", "0", detail(sale), state});
      continue;
    }
    // A single part shows the stored method alone, empty when the sale names none.
    std::string payment = parts.size() == 1 ? std::string(text(sale, "method")) : partsCell(parts);
    if (std::string_view customer = text(sale, "customerName"); !customer.empty())
      payment.append(" (fiado a ").append(customer).append(")");
    table.addRow({when.cellDate, when.cellTime, sale.id, text(sale, "userName"), payment,
                  fmoney(total), fmoney(cost), fmoney(total - cost), detail(sale), ""});

    // The sums take unrounded amounts. A sale of 800 paid as efectivo 500 and cuenta 300 adds 800
    // to rev and 500 to cashSales.
    DaySum& day = days[when.day];
    day.tickets += 1;
    day.rev += total;
    day.cost += cost;
    for (const PayPart& p : parts)
      if (p.method == "efectivo") day.cashSales += p.amount;
  }
  return table;
}

}  // namespace exports
