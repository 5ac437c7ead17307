#pragma once
// The main window's background work, kept apart from its widgets: the NFC-e status probe (a worker
// thread that runs the fiscal desks' status request), the fiscal-device status text of the status
// bar, the daily export to the central server and the backup offered on closing. What the fiscal
// requests, the export and the backup do belongs to their own subsystems; here they are calls.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace shell {

class ComponenteInutilizacao;
class ConjuntoParametros;

// What the main window asks of the fiscal desks, which live above the shell: the NFC-e status
// request of the probe, the SAT status check of "Consultar SAT" and the component of the NFC-e
// voiding tool. The program sets them when it starts; unset, the window's command does nothing.
struct ServicosFiscaisMenu {
    // Runs on the probe's worker thread: builds its own objects.
    std::function<QString()> statusNFCe;
    // The device's status code, 8000 when it is in operation; 0 when the request could not be made
    // (with the reason in *erro).
    std::function<int(const ConjuntoParametros& parametros, QString* erro)> statusSAT;
    // A voiding component configured from the station's current configuration; raises what the
    // station's row lacks.
    std::function<std::unique_ptr<ComponenteInutilizacao>()> inutilizacaoNFCe;
};
ServicosFiscaisMenu& ServicosFiscais();

// The probe of the main window: each start runs the query on a worker thread that frees itself;
// the last answer is read under a lock. A start while a probe still runs starts nothing.
class TSondaNFCe {
public:
    TSondaNFCe();
    // Runs on the worker thread: must build its own objects.
    std::function<QString()> consulta;
    bool Iniciar();
    bool EmAndamento() const;
    void Aguardar() const;  // until no probe runs
    QString Mensagem() const;
    void DefinirMensagem(const QString& m);
    // Replaces the message only when it is still `antiga` (the clock's normalised copy never
    // overwrites a newer answer of the thread).
    void TrocarMensagem(const QString& antiga, const QString& nova);

private:
    struct Estado {
        mutable std::mutex m;
        mutable std::condition_variable cv;
        QString mensagem;
        bool rodando = false;
    };
    std::shared_ptr<Estado> e_;
};

// The fiscal-device label of the status bar, one clock tick at a time. The SAT message wins when
// SAT is active or has a message; a message is taken over when its length differs from the
// caption (line breaks removed, two blanks in front, stored back); a caption longer than the
// label's width / 5 characters moves one place per tick.
struct RotuloStatusFiscal {
    QString legenda, dica;
    bool ativo = false;
    void Passo(bool sat, QString& msgSat, bool nfce, QString& msgNfce, int larguraPx);
};

// The daily export to the central server: once a day, recorded only when it succeeded, under a
// kind of its own ('5') so the monthly NFC-e mailing ('3') is not mistaken for it. True when the
// export ran and succeeded.
inline constexpr const char* kRelatorioExportacaoDiaria = "5";
bool ExportaDadosDiario(QSqlDatabase db, const QString& servidor,
                        const std::function<bool(const QString& servidor)>& exportar);

// The backup of the close path: runs without asking on a store that exports to a central server,
// after the question otherwise; never when the close must not ask. True when the backup ran.
inline const QString kPerguntaBackup = QStringLiteral("Deseja Efetuar o Backup do Sistema Agora?");
bool OfereceBackup(bool permiteFecharSemPerguntar, const QString& servidorExportacao,
                   const std::function<bool(const QString&)>& perguntar, const std::function<void()>& backup);

// The address the manual update check downloads from: the alternative one on the development
// server's own store, the normal one otherwise.
QString EnderecoAtualizacaoManual(const QString& servidorExportacao, const QString& servidorDesenvolvimento,
                                  const QString& alternativo, const QString& normal);

// The SAT operational check's answer.
QString TextoStatusSAT(int codigo);

// The day's appointments still to come that carry a note, by time ("HH:mm:ss - note").
QStringList CompromissosDoDia(QSqlDatabase db);
// Payables due and unpaid by now (the start-up notice of the accounts).
bool ContasAPagarVencidas(QSqlDatabase db);
// The sellers born on this day and month (the staff's birthdays), by name.
QStringList AniversariantesDoDia(QSqlDatabase db, const QDate& hoje);

}  // namespace shell
