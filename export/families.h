#pragma once
// The export files, one family at a time. Each file is built from records
// already picked and put in the family's order (export_all.cpp), parsed one
// at a time, and the family's figures go to the daily summary.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv_file.h"
#include "export/local_stamp.h"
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
using Records = std::vector<const Entry*>;

// One month of sales in "at" order: "ventas-<month>.csv".
CsvFile salesFile(const Records& sales, DocReader& reader, LocalDates& dates, DaySums& days);
// One month of expenses in "date" order: "gastos-<month>.csv".
CsvFile expensesFile(const Records& expenses, DocReader& reader, DaySums& days);
// One month of purchases in "at" order: "compras-<month>.csv".
CsvFile purchasesFile(const Records& purchases, DocReader& reader);
// Every purchase with a date, in "at" order: their share of the summary
// (a row for each day of a purchase, the cash paid on the day it was paid).
void purchaseDays(const Records& purchases, DocReader& reader, DaySums& days);
// One month of withdrawals in "at" order: "retiros-y-consumo-<month>.csv".
CsvFile withdrawalsFile(const Records& withdrawals, DocReader& reader, DaySums& days);
// Movements in "at" order and customers by name: "fiado-movimientos.csv" and
// "fiado-clientes.csv".
void creditFiles(const Records& moves, const Records& customers, DocReader& reader, const FileSink& write);
// "resumen-diario.csv"
CsvFile summaryFile(const DaySums& days);
// Products by name: "inventario-actual.csv"
CsvFile inventoryFile(const Records& products, DocReader& reader);

}  // namespace exports
