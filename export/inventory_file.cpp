/*
 * Turns product records into the stock table, one row per record in the order given, with
 * quantities written by fnum, amounts by fmoney and the expiry day by dayCell.
 */
#include "export/families.h"
#include "export/local_stamp.h"
#include "export/numbers.h"

namespace exports {

CsvFile inventoryFile(const Records& products, DocReader& reader) {
  CsvFile file{"Código",      "Producto", "Categoría", "Marca / proveedor", "Stock", "Stock mínimo",
               "Vencimiento", "Costo",    "Precio",    "Unidades en promo"};
  for (const Entry* entry : products) {
    // Texts taken from p last until the next read, so its row is added within the same turn.
    Record p = reader.read(*entry);
    std::string code = keptText(text(p, "barcode"));
    file.addRow({code, text(p, "name"), text(p, "category"), text(p, "brand"),
                 fnum(number(p, "stock")), fnum(number(p, "minStock")), dayCell(text(p, "expiry")),
                 fmoney(number(p, "cost")), fmoney(number(p, "price")), fnum(number(p, "promoQty"))});
  }
  return file;
}

}  // namespace exports
