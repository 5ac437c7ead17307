#pragma once
// The exchange windows in the application shell, by the main menu's class names: TFrmEfetuarBackup,
// TFrmRestauraBkp, TFrmBackup, TFrmExportaDados, TFrmTransfereProdutos and TFrmSMS; and what the
// main window runs itself: the backup of the close path, the daily export, the restore's outcome.

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

namespace exchange_ui {

// What the windows ask of the main window (the program sets it).
struct HostJanela {
    // The main window closes without its questions (PermiteFecharSemPerguntar, then close); false
    // when a window of it refused its close and kept the program open.
    std::function<bool()> fecharSemPerguntar;
    // The main window closes as "Sair" closes it (each window asked, then the backup); false when
    // a window refused its close.
    std::function<bool()> fechar;
    std::function<bool(const QString&)> carregarPlanoFundo;
};

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno, HostJanela host);

// The backup of the close path, run to its end in a window of its own; true when every step succeeded.
bool EfetuarBackupAoFechar(QSqlDatabase db);
// The daily export: the window opened over `pai` for today and run; true only when it committed.
bool ExportarDadosDiario(QSqlDatabase db, int estacao, const QString& servidor, QWidget* pai);
// The outcome a restore left for this start, shown once.
void MostrarResultadoRestauracao();

}  // namespace exchange_ui
