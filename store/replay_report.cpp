/*
 * Gathers journal damage per file and turns it into log lines and a Spanish notice. The replay
 * raises the counts through of(); keepDamagedJournals then copies each file and stores the copy's
 * name in its entry. damageNotice only reads the entry, so it can name the copy only when called
 * after that.
 */
#include "store/replay_report.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace store {
namespace {
std::string fileName(const std::string& path) { return platform::fsPath(path).filename().string(); }

std::string lines(std::size_t n) { return n == 1 ? "1 línea" : std::to_string(n) + " líneas"; }
}  // namespace

JournalDamage& ReplayReport::of(const std::string& file) {
  for (JournalDamage& d : files)
    if (d.file == file) return d;
  // Growing the vector can move its entries, so a reference from an earlier call must not be used
  // after this.
  files.push_back(JournalDamage{file});
  return files.back();
}

void keepDamagedJournals(ReplayReport& report, const std::string& stamp) {
  for (JournalDamage& d : report.files) {
    const std::string copy = d.file + ".dañado-" + stamp;
    Status s = platform::copyFile(d.file, copy);
    if (s.ok()) d.copy = fileName(copy);
    std::string text = fileName(d.file) + ": " + std::to_string(d.unreadable) + " ilegibles, " +
                       std::to_string(d.misplaced) + " fuera de orden (" + std::to_string(d.renumbered) +
                       " aplicadas en su lugar)";
    text += s.ok() ? ", copia en " + d.copy : ", sin copia: " + s.message();
    logError("diario dañado:", text);
  }
}

std::string damageNotice(const JournalDamage& d) {
  std::string text = "El diario " + fileName(d.file) + " tenía " + lines(d.total()) +
                     (d.total() == 1 ? " dañada" : " dañadas");
  if (d.misplaced > 0 && d.unreadable > 0)
    text += " (" + std::to_string(d.unreadable) + " ilegibles y " + std::to_string(d.misplaced) +
            " con el número cambiado)";
  else if (d.misplaced > 0)
    text += " con el número cambiado";
  text += ". Se aplicaron todos los cambios que se pudieron leer";
  // True when some line was not applied: 2 unreadable and 3 misplaced, all 3 renumbered, give 5 >
  // 3; a single renumbered line gives 1 > 1, and no request to check the day.
  if (d.unreadable + d.misplaced > d.renumbered)
    text += "; revisá que lo que se cargó ese día esté completo";
  text += ".";
  if (!d.copy.empty()) text += " El archivo tal como estaba quedó guardado como " + d.copy + " en la carpeta diario.";
  return text;
}

}  // namespace store
