#pragma once
// The export files, one family at a time. Each family builds its tables from
// records (already taken from a consistent copy of the store), hands every
// finished file to `write`, and adds its figures to the daily summary.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv_file.h"
#include "export/records.h"

namespace exports {

// Running totals of one day of the daily summary.
struct DaySum {
  long long tickets = 0;  // sales not voided
  double rev = 0;
  double cost = 0;
  double exp = 0;
  double cashSales = 0;  // sale payment parts in "efectivo"
  double cashExp = 0;
  double own = 0;      // goods taken by the owner, at cost
  double drawn = 0;    // money taken by the owner
  double cashBuy = 0;  // purchases paid in cash, on the day they were paid
};
// By day key: the local day of a sale, the stored `date` text of the others.
using DaySums = std::map<std::string, DaySum>;

using FileSink = std::function<void(const std::string& name, const CsvFile& file)>;

// "ventas-<month>.csv"
void exportSales(std::vector<Record> sales, DaySums& days, const FileSink& write);
// "gastos-<month>.csv"
void exportExpenses(std::vector<Record> expenses, DaySums& days, const FileSink& write);
// "compras-<month>.csv"; nothing at all without purchases.
void exportPurchases(std::vector<Record> purchases, DaySums& days, const FileSink& write);
// "fiado-movimientos.csv" and "fiado-clientes.csv"; nothing at all without
// customers and movements.
void exportCredit(std::vector<Record> moves, std::vector<Record> customers, const FileSink& write);
// "retiros-y-consumo-<month>.csv"
void exportWithdrawals(std::vector<Record> withdrawals, DaySums& days, const FileSink& write);
// "resumen-diario.csv"
void exportSummary(const DaySums& days, const FileSink& write);
// "inventario-actual.csv"
void exportInventory(std::vector<Record> products, const FileSink& write);

// Files of one family by month key ("2025-03"), written in month order.
using MonthFiles = std::map<std::string, CsvFile, std::less<>>;
// The month's table, started with the header row when it is new.
inline CsvFile& monthTable(MonthFiles& files, std::string_view month,
                           std::initializer_list<std::string_view> header) {
  auto it = files.find(month);
  if (it == files.end()) it = files.emplace(std::string(month), CsvFile(header)).first;
  return it->second;
}
inline void writeMonths(const MonthFiles& files, const std::string& prefix, const FileSink& write) {
  for (const auto& [month, file] : files) write(prefix + month + ".csv", file);
}

}  // namespace exports
