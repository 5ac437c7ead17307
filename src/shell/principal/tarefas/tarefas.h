#pragma once
// The main window's background work, kept apart from its widgets: the NFC-e status probe (a worker
// thread with its own component, one lease shared with every reconfiguration), the fiscal-device
// status text of the status bar, the daily export to the central server and the backup offered on
// closing. What the export and the backup do belongs to their own subsystems; here they are calls.

#include <QSqlDatabase>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class RIDOzNFe;

namespace shell {

// The one lease on the background NFC-e component: the status probe holds it for its request and
// a reconfiguration from the parameters takes it before changing what the probe reads.
class TArrendamentoNFCe {
public:
    std::unique_lock<std::mutex> Tomar() { return std::unique_lock<std::mutex>(m_); }

private:
    std::mutex m_;
};
TArrendamentoNFCe& ArrendamentoNFCe();

// Configures a component from the station's parameters (the fiscal configuration sets it; it is
// called on the probe's thread, under the lease, with a component of that thread).
using ConfiguradorNFCe = std::function<void(RIDOzNFe&)>;
ConfiguradorNFCe& ConfiguracaoNFCeConsultas();

// The status request of the NFC-e service with a component of its own: "NFCe em operação!" when the
// authority says the service runs, the authority's message otherwise, "NFCe sem comunicação! Erro: "
// and the error when the request fails. When the service answers, the same pass settles the send
// journal's NFC-e whose outcome is unknown (ResolverPendentesNFCe). Never shows anything.
QString VerificaStatusNFCe(const ConfiguradorNFCe& configurar);

// Consults the authority about every NFC-e of the station's send journal whose outcome is unknown,
// with the component given (configured, used under the lease); what is settled is written into the
// journal, what cannot be is left for the next pass. The number of entries settled; never throws.
int ResolverPendentesNFCe(RIDOzNFe& nfe);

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

}  // namespace shell
