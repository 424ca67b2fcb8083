#include "export/families.h"
#include "export/numbers.h"

namespace exports {

void exportInventory(std::vector<Record> products, const FileSink& write) {
  sortByName(products);
  CsvFile file{"Código",      "Producto", "Categoría", "Marca / proveedor", "Stock", "Stock mínimo",
               "Vencimiento", "Costo",    "Precio",    "Unidades en promo"};
  for (const Record& p : products) {
    file.addRow({text(p, "barcode"), text(p, "name"), text(p, "category"), text(p, "brand"),
                 fnum(number(p, "stock")), fnum(number(p, "minStock")), text(p, "expiry"),
                 fnum(number(p, "cost")), fnum(number(p, "price")), fnum(number(p, "promoQty"))});
  }
  write("inventario-actual.csv", file);
}

}  // namespace exports
