// The spreadsheet files the real executable writes, byte for byte, in a PC
// three hours behind UTC; and the same files read back by a real CSV reader.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// POSIX counts the offset westwards, so the 3 means UTC-3: a sale stored at 14:07Z must appear at
// 11:07.
const char* const kZone = "TZ=<-03>3";  // no summer time, no time-zone files needed

// A few records of every family, with the awkward cases each one has.
const std::pair<const char*, const char*> kFixture[] = {
    // Sales: 02:30 UTC on 1 March is 23:30 on 28 February here.
    {"sales/V-250228-AAA",
     R"({"at":"2025-03-01T02:30:00.000Z","items":[{"name":"Alfajor","qty":2,"price":750}],
         "total":1500,"cost":900,"payments":[{"method":"efectivo","amount":1500}],
         "method":"efectivo","customerName":"","userName":"Ana"})"},
    // Split between cash and the customer's account.
    {"sales/V-250305-BBB",
     R"({"at":"2025-03-05T14:07:00.000Z",
         "items":[{"name":"Yerba; 1kg","qty":1},"roto",{"name":"Galletitas","qty":1.5}],
         "total":800,"cost":500,
         "payments":[{"method":"efectivo","amount":500},{"method":"cuenta","amount":300}],
         "method":"efectivo","customerId":"c1","customerName":"Juan \"Tano\"; Pérez",
         "userName":"Ana"})"},
    {"sales/V-250305-CCC",
     R"({"at":"2025-03-05T15:00:00.000Z","items":[{"name":"Vino","qty":1}],"total":1234.5,
         "cost":1000,"payments":[{"method":"debito","amount":1234.5}],"method":"debito",
         "voided":true,"voidedBy":"Marta","userName":"Ana"})"},
    // Only parts of 0: the whole total is one part with the sale's method.
    {"sales/V-250305-DDD",
     R"({"at":"2025-03-05T18:00:00.000Z","total":200,"cost":150,
         "payments":[{"method":"efectivo","amount":0}],"method":"transferencia",
         "userName":"Luis"})"},
    // No method at all (cash for the summary, an empty cell), "voided" not a boolean.
    {"sales/V-250310-EEE",
     R"({"at":"2025-03-10T13:00:00.000Z","items":[{"name":"Pan","qty":1}],"total":100,
         "cost":60,"voided":"true","userName":"Luis"})"},
    // Amounts with cents: their difference and sums carry binary noise, the cells never do.
    {"sales/V-250505-FFF",
     R"({"at":"2025-05-05T15:00:00.000Z","items":[{"name":"Caja","qty":1}],"total":1234.56,
         "cost":1175.93,"payments":[{"method":"efectivo","amount":1000.1},
         {"method":"transferencia","amount":234.46}],"method":"efectivo","userName":"Ana"})"},
    {"sales/V-MALA", R"({"at":"ayer","total":999,"userName":"Ana"})"},
    {"sales/V-MALA2", R"({"at":"2025-02-30T10:00:00.000Z","total":999})"},

    // Expenses: one without a method, an amount held as text, a short date.
    {"expenses/g1",
     R"({"date":"2025-03-05","time":"10:00","category":"Limpieza",
         "description":"Lavandina\ncon cloro","amount":350.75,"userName":"Ana"})"},
    {"expenses/g2",
     R"({"date":"2025-03-05","time":"11:30","category":"Servicios","description":"Luz, gas",
         "method":"transferencia","amount":"12.5","userName":"Luis"})"},
    {"expenses/g3", R"({"date":"2025-3-5","amount":99,"userName":"Ana"})"},
    {"expenses/g4",
     R"({"date":"2025-04-02","time":"09:00","category":"Alquiler","description":"",
         "method":"","amount":-20.75,"userName":"Ana"})"},

    {"expenses/g5", R"({"date":"2025-05-05","time":"08:00","category":"Varios","amount":0.1,
                        "at":"2025-05-05T11:00:00.000Z","userName":"Ana"})"},
    {"expenses/g6", R"({"date":"2025-05-05","time":"09:00","category":"Varios","amount":0.2,
                        "at":"2025-05-05T12:00:00.000Z","userName":"Ana"})"},

    // Purchases: paid in cash a week later; owed; no date.
    {"purchases/m1",
     R"({"at":"2025-03-03T12:00:00.000Z","date":"2025-03-03","time":"09:00",
         "productName":"Yerba","qty":10,"unitCost":90,"amount":900,
         "supplier":"Distribuidora, S.A.","paid":true,"paidMethod":"efectivo",
         "paidDate":"2025-03-10","userName":"Ana"})"},
    {"purchases/m2",
     R"({"at":"2025-03-12T15:00:00.000Z","date":"2025-03-12","time":"12:00",
         "productName":"Gaseosa","qty":6,"unitCost":50.5,"amount":303,"supplier":"",
         "paid":false,"paidMethod":"","paidDate":"","userName":"Luis"})"},
    {"purchases/m3", R"({"at":"2025-03-13T10:00:00.000Z","date":"","amount":5})"},

    // Customer credit: over the limit, exactly at it, no movements at all.
    {"customers/c1",
     R"({"name":"Juan \"Tano\"; Pérez","phone":"11 5555-0000","limit":200,"note":""})"},
    {"customers/c2", R"({"name":"ana María","phone":"","limit":0,"note":"Vecina"})"},
    {"customers/c3", R"({"name":"Zoe","phone":"","limit":300,"note":""})"},
    {"accountMoves/V-250305-BBB",
     R"({"at":"2025-03-05T14:07:00.000Z","date":"2025-03-05","time":"11:07","type":"cargo",
         "customerId":"c1","customerName":"Juan \"Tano\"; Pérez","method":"cuenta",
         "amount":300,"saleId":"V-250305-BBB","note":"","userName":"Ana"})"},
    {"accountMoves/p1",
     R"({"at":"2025-03-06T12:00:00.000Z","date":"2025-03-06","time":"09:00","type":"pago",
         "customerId":"c1","customerName":"Juan \"Tano\"; Pérez","method":"efectivo",
         "amount":50,"saleId":"","note":"a cuenta","userName":"Luis"})"},
    {"accountMoves/x1",
     R"({"at":"2025-03-07T12:00:00.000Z","date":"7/3","time":"09:30","type":"cargo",
         "customerId":"c3","customerName":"Zoe","method":"cuenta","amount":300,
         "userName":"Luis"})"},

    // Withdrawals: goods, money, a longer date text (a summary row of its own), a short one.
    {"withdrawals/w1",
     R"({"at":"2025-03-05T23:00:00.000Z","date":"2025-03-05","time":"20:00",
         "kind":"mercaderia","productName":"Coca 1,5L","qty":1,"amount":800,"note":"",
         "userName":"Ana"})"},
    {"withdrawals/w2",
     R"({"at":"2025-03-05T23:30:00.000Z","date":"2025-03-05","time":"20:30","kind":"dinero",
         "productName":"","qty":0,"amount":5000,"note":"Para el alquiler","userName":"Ana"})"},
    {"withdrawals/w3",
     R"({"at":"2025-03-05T23:45:00.000Z","date":"2025-03-05 tarde","time":"20:45",
         "kind":"dinero","amount":100,"userName":"Ana"})"},
    {"withdrawals/w4", R"({"at":"2025-03-06T10:00:00.000Z","date":"2025-03","amount":7})"},

    // Products: case does not count in the order; numbers held as text or not at all.
    {"products/p1",
     R"({"barcode":"7790001","name":"Banana","category":"Frutas","brand":"","stock":10,
         "minStock":5,"expiry":"2025-04-01","cost":100.5,"price":150,"promoQty":0})"},
    {"products/p2",
     R"({"barcode":"0042","name":"agua","category":"Bebidas","brand":"Sierra, S.A.",
         "stock":"3","minStock":"x","expiry":"","cost":0.30000000000000004,"price":1e21,
         "promoQty":true})"},
    {"products/p3",
     R"({"barcode":7791234,"name":"Alfajor \"Triple\"; dulce\nde leche",
         "category":"Golosinas","brand":"Guaymallén","stock":24,"minStock":6,
         "expiry":"2025-06-30","cost":5e-7,"price":-20.75,"promoQty":4})"},
    {"products/p4", "5"},
    {"products/sub/p5", R"({"name":"Oculto"})"},
    {"audit/a1", R"({"at":"2025-03-05T14:07:00.000Z","action":"venta"})"},
};

// Builds the expected bytes of one file: the UTF-8 mark, then each line closed by CR LF. A line
// break inside a quoted cell is part of the line given and stays a bare LF, so one entry can cover
// two lines of text.
std::string csv(std::initializer_list<const char*> lines) {
  std::string out = "\xEF\xBB\xBF";
  for (const char* line : lines) out.append(line).append("\r\n");
  return out;
}

// Resultado is gross profit less expenses and own consumption: on 5 March 350 - 363.25 - 800 =
// -813.25. The last column is cash sales less cash expenses, cash purchases and money withdrawn:
// 500 - 350.75 - 0 - 5000 = -4850.75. Payments from customers on credit stay out of it, so the 50
// paid on 6 March does not even open a row.
const char* const kSummaryHeader =
    "Fecha;Tickets;Ventas;Costo mercadería;Ganancia bruta;Gastos;Consumo propio;Resultado;"
    "Ventas en efectivo;Gastos en efectivo;Compras en efectivo;Retiros de dinero;Efectivo neto sin cobros de fiado";
// Rows go by name without regard to case: agua, Alfajor, Banana. A barcode held as a number gives
// an empty code, and a stock of "3" counts as 3 while a minimum of "x" gives 0. The record that is
// just 5 and the one nested under products/sub get no row.
const char* const kInventoryHeader =
    "Código;Producto;Categoría;Marca / proveedor;Stock;Stock mínimo;Vencimiento;Costo;Precio;"
    "Unidades en promo";
// Date, hour and the month in the file name come from the local time of "at", which is why a sale
// of 1 March UTC sits in the February file. A voided sale keeps its row with zero amounts and
// moves its total to Estado, but only when "voided" is the boolean true. Sales whose "at" is no
// real instant, such as 30 February, get no row.
const char* const kSalesHeader =
    "Fecha;Hora;Ticket;Cajero;Medio de pago;Total;Costo;Ganancia bruta;Detalle;Estado";
// Debe is charges less payments: for c1, 300 - 50 = 250, above the limit of 200, so SÍ. Zoe owes
// exactly her limit of 300 and is not marked. Her charge counts although its date reads 7/3.
const char* const kCustomersHeader = "Cliente;Teléfono;Debe;Límite;Pasó el límite;Nota";

// The whole folder once the fixture is stored. A purchase opens a summary row on its own date, but
// its cash leaves on the day it was paid: m1 gives zeros on 3 March and 900 on 10 March, where 100
// - 900 = -800. The unpaid m2 only opens a row of zeros. An expense or sale without a method
// counts as cash. Records dated 2025-3-5, 2025-03 or with no date appear nowhere, while
// "2025-03-05 tarde" prints as 05/03/2025 yet keeps a summary row apart from the real day.
const Files kExpected = {
    {"ventas-2025-02.csv",
     csv({kSalesHeader, "28/02/2025;23:30;V-250228-AAA;Ana;efectivo;1500;900;600;Alfajor x2;"})},
    {"ventas-2025-03.csv",
     csv({kSalesHeader,
          "05/03/2025;11:07;V-250305-BBB;Ana;\"efectivo 500 + cuenta 300 (fiado a Juan "
          "\"\"Tano\"\"; Pérez)\";800;500;300;\"Yerba; 1kg x1 | Galletitas x1,5\";",
          "05/03/2025;12:00;V-250305-CCC;Ana;debito 1234,5;0;0;0;Vino x1;"
          "ANULADA (1234,5) por Marta",
          "05/03/2025;15:00;V-250305-DDD;Luis;transferencia;200;150;50;;",
          "10/03/2025;10:00;V-250310-EEE;Luis;;100;60;40;Pan x1;"})},
    {"ventas-2025-05.csv",
     csv({kSalesHeader,
          "05/05/2025;12:00;V-250505-FFF;Ana;efectivo 1000,1 + transferencia 234,46;1234,56;"
          "1175,93;58,63;Caja x1;"})},
    {"gastos-2025-05.csv", csv({"Fecha;Hora;Categoría;Detalle;Medio de pago;Monto;Cargado por",
                                "05/05/2025;08:00;Varios;;efectivo;0,1;Ana",
                                "05/05/2025;09:00;Varios;;efectivo;0,2;Ana"})},
    {"gastos-2025-03.csv",
     csv({"Fecha;Hora;Categoría;Detalle;Medio de pago;Monto;Cargado por",
          "05/03/2025;10:00;Limpieza;\"Lavandina\ncon cloro\";efectivo;350,75;Ana",
          "05/03/2025;11:30;Servicios;Luz, gas;transferencia;12,5;Luis"})},
    {"gastos-2025-04.csv", csv({"Fecha;Hora;Categoría;Detalle;Medio de pago;Monto;Cargado por",
                                "02/04/2025;09:00;Alquiler;;efectivo;-20,75;Ana"})},
    {"compras-2025-03.csv",
     csv({"Fecha;Hora;Producto;Cantidad;Costo unitario;Total pagado;Proveedor;Estado;"
          "Medio de pago;Fecha de pago;Cargado por",
          "03/03/2025;09:00;Yerba;10;90;900;Distribuidora, S.A.;Pagada;efectivo;10/03/2025;Ana",
          "12/03/2025;12:00;Gaseosa;6;50,5;303;;A pagar al proveedor;;;Luis"})},
    {"fiado-movimientos.csv", csv({"Fecha;Hora;Cliente;Tipo;Medio;Monto;Venta;Nota;Cargado por",
                                   "05/03/2025;11:07;\"Juan \"\"Tano\"\"; Pérez\";Se llevó "
                                   "fiado;cuenta;300;V-250305-BBB;;Ana",
                                   "06/03/2025;09:00;\"Juan \"\"Tano\"\"; Pérez\";Pago del "
                                   "cliente;efectivo;50;;a cuenta;Luis",
                                   "7/3;09:30;Zoe;Se llevó fiado;cuenta;300;;;Luis"})},
    {"fiado-clientes.csv",
     csv({kCustomersHeader, "ana María;;0;0;;Vecina",
          "\"Juan \"\"Tano\"\"; Pérez\";\"=\"\"11 5555-0000\"\"\";250;200;SÍ;", "Zoe;;300;300;;"})},
    {"retiros-y-consumo-2025-03.csv",
     csv({"Fecha;Hora;Tipo;Producto;Cantidad;Costo / Monto;Nota;Cargado por",
          "05/03/2025;20:00;Consumo propio (a costo);Coca 1,5L;1;800;;Ana",
          "05/03/2025;20:30;Retiro de dinero;;0;5000;Para el alquiler;Ana",
          "05/03/2025;20:45;Retiro de dinero;;0;100;;Ana"})},
    {"resumen-diario.csv",
     csv({kSummaryHeader, "28/02/2025;1;1500;900;600;0;0;600;1500;0;0;0;1500",
          "03/03/2025;0;0;0;0;0;0;0;0;0;0;0;0",
          "05/03/2025;2;1000;650;350;363,25;800;-813,25;500;350,75;0;5000;-4850,75",
          "05/03/2025;0;0;0;0;0;0;0;0;0;0;100;-100",
          "10/03/2025;1;100;60;40;0;0;40;100;0;900;0;-800", "12/03/2025;0;0;0;0;0;0;0;0;0;0;0;0",
          "02/04/2025;0;0;0;0;-20,75;0;20,75;0;-20,75;0;0;20,75",
          "05/05/2025;1;1234,56;1175,93;58,63;0,3;0;58,33;1000,1;0,3;0;0;999,8"})},
    {"inventario-actual.csv",
     csv({kInventoryHeader,
          "\"=\"\"0042\"\"\";agua;Bebidas;Sierra, S.A.;3;0;;0,3;1000000000000000000000;0",
          ";\"Alfajor \"\"Triple\"\"; dulce\nde leche\";Golosinas;Guaymallén;24;6;30/06/2025;"
          "0;-20,75;4",
          "\"=\"\"7790001\"\"\";Banana;Frutas;;10;5;01/04/2025;100,5;150;0"})},
};

// Every file of the folder, temporary files included.
Files folderFiles(const fs::path& folder) {
  Files out;
  // The server may not have created the folder yet. With an error code the iterator starts at its
  // end instead of throwing, so a missing folder reads as an empty one and the waiting goes on.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    out[entry.path().filename().string()] = readFile(entry.path());
  return out;
}

// Exports run some seconds after a change: waits until the folder holds
// exactly `want` (or gives up after a generous while), and returns the folder.
Files waitForFolder(const fs::path& folder, const Files& want) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  Files got = folderFiles(folder);
  // The whole map is compared, so a file half way through the export, an old content or a leftover
  // temporary file all keep the loop going.
  while (got != want && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    got = folderFiles(folder);
  }
  // On a timeout this is the last reading, not an error: the caller has to compare it to make the
  // test fail.
  return got;
}

// Names each difference instead of printing two whole folders. The first pass finds files that are
// missing or differ, the second those that should not be there; neither stops at the first
// failure, so one run reports them all.
void expectFiles(const Files& got, const Files& want) {
  for (const auto& [name, bytes] : want) {
    auto it = got.find(name);
    if (it == got.end()) {
      ADD_FAILURE() << "falta " << name;
    } else {
      EXPECT_EQ(it->second, bytes) << name;
    }
  }
  for (const auto& [name, bytes] : got) EXPECT_TRUE(want.count(name)) << "sobra " << name;
}

// Each test gets a new fixture object, and with it an empty data folder and a server process of
// its own, so records from one test cannot reach another.
class ExportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<ServerProcess>(dir.str(), std::vector<std::string>{kZone});
  }
  fs::path folder() const { return dir.path() / "Registros"; }
  // A fatal assertion returns from this helper only, not from the test that called it. After a
  // refused operation the test goes on, and the folder comparison is likely to fail as well.
  void post(const std::string& body) {
    HttpReply r = httpRequest(server->port(), "POST", "/api/op", body);
    ASSERT_EQ(r.status, 200) << body << "\n" << r.body;
  }
  // Stores the records one request at a time, so an export may run when only some of them are in.
  // Tests must therefore wait for the final content and not for the first files to appear.
  void postFixture() {
    for (auto [path, data] : kFixture) {
      // The record is parsed first so that it travels as a JSON value inside the operation, not as
      // a quoted text. A mistake in the fixture's JSON throws here, before anything is sent.
      boost::json::object op{{"op", "set"}, {"path", path}, {"data", boost::json::parse(data)}};
      post(boost::json::serialize(op));
    }
  }

  // Order matters: members are destroyed in reverse, so the server object goes before the folder
  // it works in.
  TempDir dir;
  std::unique_ptr<ServerProcess> server;
};

// Does not use the fixture, because the old file has to be in the folder before the server starts
// and the fixture starts it in SetUp.
TEST(ExportAtStart, WritesTheFolderWithoutAnyOperation) {
  TempDir dir;
  fs::create_directories(dir.path() / "Registros");
  // Content no export would produce, so the test can tell that the file was replaced and not
  // merely found in place.
  writeFile(dir.path() / "Registros" / "inventario-actual.csv", "viejo");
  ServerProcess server(dir.str(), {kZone});
  // The export at start runs once the server answers, without waiting for a change.
  Files want = {{"resumen-diario.csv", csv({kSummaryHeader})},
                {"inventario-actual.csv", csv({kInventoryHeader})}};
  // With no records, the summary and the inventory are written with just their headers, and no
  // monthly or credit file may appear.
  expectFiles(waitForFolder(dir.path() / "Registros", want), want);
}

// Compares twice: after all the records are stored, and again after two deletions, the second time
// against an edited copy of the same expected files.
TEST_F(ExportFilesTest, EveryFamilyByteForByte) {
  postFixture();
  expectFiles(waitForFolder(folder(), kExpected), kExpected);

  // Files are never deleted: the February sales file keeps its last content
  // when its only sale is gone, while the summary and the customers follow.
  post(R"({"op":"delete","path":"sales/V-250228-AAA"})");
  // c2 has no movements, so removing it takes one row out of the customers file and changes
  // nothing else.
  post(R"({"op":"delete","path":"customers/c2"})");
  Files want = kExpected;
  // Cuts the row out of the expected text, from the start of its date through its CR LF. The
  // length comes from the row itself and is counted in bytes, as find and erase do, so accented
  // letters need no special care.
  want["resumen-diario.csv"].erase(
      want["resumen-diario.csv"].find("28/02/2025"),
      std::string("28/02/2025;1;1500;900;600;0;0;600;1500;0;0;0;1500\r\n").size());
  want["fiado-clientes.csv"].erase(want["fiado-clientes.csv"].find("ana María"),
                                   std::string("ana María;;0;0;;Vecina\r\n").size());
  // The February sales file is still in this map with its row, so the check fails if the server
  // deletes or empties it.
  expectFiles(waitForFolder(folder(), want), want);
}

// Each file's inode: a file written again is a new one (written aside, then renamed).
std::map<std::string, ino_t> inodes(const fs::path& folder) {
  // The folder must exist, since this iterator throws otherwise. Both calls come after a wait that
  // has seen the files.
  std::map<std::string, ino_t> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    // A name that is gone by the time it is looked up is left out instead of being recorded with
    // inode 0.
    if (::stat(entry.path().c_str(), &st) == 0) out[entry.path().filename().string()] = st.st_ino;
  }
  return out;
}

// Content alone cannot show that a file was left untouched, because writing the same bytes again
// looks identical. The inodes taken before and after the change tell the two cases apart.
TEST_F(ExportFilesTest, AChangeInOneMonthRewritesThatMonthAndTheSummaryOnly) {
  postFixture();
  expectFiles(waitForFolder(folder(), kExpected), kExpected);
  // Taken only after the folder matched in full; an earlier snapshot could still see files of the
  // first export being replaced.
  auto before = inodes(folder());
  // A file someone removed comes back with the next export.
  fs::remove(folder() / "ventas-2025-03.csv");
  // The file comes back as a new one although its month did not change, so its inode says nothing
  // about needless writes.
  before.erase("ventas-2025-03.csv");

  // Only the amount is sent. The date, hour and category in the row expected below show that an
  // update keeps the other fields.
  post(R"({"op":"update","path":"expenses/g4","data":{"amount":100}})");
  Files want = kExpected;
  want["gastos-2025-04.csv"] = csv({"Fecha;Hora;Categoría;Detalle;Medio de pago;Monto;Cargado por",
                                    "02/04/2025;09:00;Alquiler;;efectivo;100;Ana"});
  std::string& summary = want["resumen-diario.csv"];
  // Expense g4 has an empty method and so counts as cash: the amount going from -20.75 to 100
  // shows in both expense columns and, with the sign turned, in the result and the net cash.
  const std::string oldRow = "02/04/2025;0;0;0;0;-20,75;0;20,75;0;-20,75;0;0;20,75";
  summary.replace(summary.find(oldRow), oldRow.size(), "02/04/2025;0;0;0;0;100;0;-100;0;100;0;0;-100");
  expectFiles(waitForFolder(folder(), want), want);

  // Must follow the wait above, or the inodes could be read before the new files are in place.
  auto after = inodes(folder());
  for (const auto& [name, inode] : before) {
    bool rewritten = name == "gastos-2025-04.csv" || name == "resumen-diario.csv";
    // Fails in both directions: when one of the two files was not replaced, and when any other
    // file was. The at() call throws if a file from the first snapshot has disappeared.
    EXPECT_EQ(after.at(name) != inode, rewritten) << name;
  }
}

// csv-parse, from web/node_modules, reads the files as a spreadsheet would.
boost::json::value readWithCsvParser(const fs::path& folder) {
  // The paths are quoted for the shell because they may hold spaces. Error output joins normal
  // output so that a failing script's message shows in the test report; in exchange, anything
  // printed besides the JSON makes the parse below fail.
  std::string command = std::string("\"") + TINDARO_NODE + "\" \"" + READ_CSV_SCRIPT + "\" \"" +
                        folder.string() + "\" \"" + TINDARO_WEB_DIR + "\" 2>&1";
  std::string output;
  // If the process cannot be started, the output stays empty and the parse below reports the
  // failure.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(status, 0) << output;
  }
  // With an error code, bad output becomes a test failure that shows the text, not an exception.
  // The value returned is then not usable, so callers check its type first.
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(output, ec);
  EXPECT_FALSE(ec) << output;
  return v;
}

// Builds rows of cells in the shape the reader returns. Every cell is a JSON string, so a stock of
// 24 must be given as "24" to compare equal.
boost::json::value table(std::initializer_list<std::vector<std::string>> rows) {
  boost::json::array out;
  for (const auto& row : rows) out.push_back(boost::json::value_from(row));
  return out;
}

TEST_F(ExportFilesTest, ARealCsvReaderGetsEveryCellBack) {
  postFixture();
  // The result is not compared here; the wait only makes sure the export has finished before the
  // script reads the folder.
  waitForFolder(folder(), kExpected);
  boost::json::value files = readWithCsvParser(folder());
  // Has to be fatal: the lookups below throw on a value that is not an object.
  ASSERT_TRUE(files.is_object());
  EXPECT_EQ(files.as_object().size(), kExpected.size());

  // The code was written with its quotes doubled twice over, once for the formula's cell and once
  // around it; after reading, only ="0042" is left. The name with quotes, a semicolon and a line
  // break comes back as a single cell.
  EXPECT_EQ(
      files.at("inventario-actual.csv"),
      table({{"Código", "Producto", "Categoría", "Marca / proveedor", "Stock", "Stock mínimo",
              "Vencimiento", "Costo", "Precio", "Unidades en promo"},
             {"=\"0042\"", "agua", "Bebidas", "Sierra, S.A.", "3", "0", "", "0,3",
              "1000000000000000000000", "0"},
             {"", "Alfajor \"Triple\"; dulce\nde leche", "Golosinas", "Guaymallén", "24", "6",
              "30/06/2025", "0", "-20,75", "4"},
             {"=\"7790001\"", "Banana", "Frutas", "", "10", "5", "01/04/2025", "100,5", "150", "0"}}));
  EXPECT_EQ(files.at("fiado-clientes.csv"),
            table({{"Cliente", "Teléfono", "Debe", "Límite", "Pasó el límite", "Nota"},
                   {"ana María", "", "0", "0", "", "Vecina"},
                   {"Juan \"Tano\"; Pérez", "=\"11 5555-0000\"", "250", "200", "SÍ", ""},
                   {"Zoe", "", "300", "300", "", ""}}));
  // Row 0 is the header, so index 1 is the first expense. The expected side is a table of one row,
  // and at(0) takes that row out.
  EXPECT_EQ(files.at("gastos-2025-03.csv").at(1),
            table({{"05/03/2025", "10:00", "Limpieza", "Lavandina\ncon cloro", "efectivo", "350,75",
                    "Ana"}})
                .at(0));
  // Row 1, column 4 is the payment cell of the first March sale, whose quotes and semicolon must
  // not split it.
  EXPECT_EQ(files.at("ventas-2025-03.csv").at(1).at(4),
            "efectivo 500 + cuenta 300 (fiado a Juan \"Tano\"; Pérez)");
}
}  // namespace
