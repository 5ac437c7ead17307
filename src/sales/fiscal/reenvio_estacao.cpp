/*
 * Runs the resend pass in the background. The timer's tick and direct callers both enter Passar,
 * which reads the CNPJ in the calling thread, claims a process-wide flag and hands the pass to a
 * thread with its own database clone and component. That thread stores the result and the error
 * under estado_ and frees the flag last.
 */
#include "sales/fiscal/reenvio_estacao.h"

#include "fiscal/nfe/component/vira_nfe.h"

#include <QSqlError>

namespace VendaFiscal {

namespace {
std::atomic<bool> g_passeNFCeNoProcesso{false};
std::atomic<int> g_conexoesReenvioNFCe{0};
}  // namespace

TReenvioNFCeEstacao::TReenvioNFCeEstacao(QSqlDatabase principal, FabricaComponente componente,
                                         std::function<QString()> cnpj, QObject* parent)
    : QObject(parent), conexao_(principal.connectionName()), componente_(std::move(componente)), cnpj_(std::move(cnpj))
{
    connect(&timer_, &QTimer::timeout, this, [this] { Passar(); });
}

TReenvioNFCeEstacao::~TReenvioNFCeEstacao()
{
    // The pass's thread writes members of this object, so the destructor waits for it before they
    // go.
    timer_.stop();
    Aguardar();
}

void TReenvioNFCeEstacao::Iniciar(int intervaloMs)
{
    timer_.start(intervaloMs);
}

bool TReenvioNFCeEstacao::Passar()
{
    const QString cnpj = cnpj_ ? cnpj_() : QString();
    if (cnpj.isEmpty()) return false;
    bool livre = false;
    if (!g_passeNFCeNoProcesso.compare_exchange_strong(livre, true)) return false;
    // A finished thread stays joinable until it is joined, and assigning over a joinable
    // std::thread terminates the process.
    if (passe_.joinable()) passe_.join();
    rodando_ = true;
    PedidoReenvioNFCe pedido;
    pedido.cnpj = cnpj;
    pedido.agora = QDateTime::currentDateTime();
    // A number per pass keeps the connection names apart, even between two objects of this class.
    const QString nome = QStringLiteral("reenvio_nfce_%1").arg(++g_conexoesReenvioNFCe);
    passe_ = std::thread([this, pedido, nome] {
        ResultadoReenvioNFCe r;
        QString erro;
        {
            // A connection belongs to the thread that made it: the clone is made here.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(conexao_, nome);
            try {
                if (!db.open()) throw ERIDOzNFeException(db.lastError().text());
                std::unique_ptr<RIDOzNFe> nfe = componente_();
                r = ReenviarNFCe(db, *nfe, pedido);
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            db.close();
        }
        // Qt wants every QSqlDatabase copy gone before its connection is removed, hence the inner
        // block that ends `db` first.
        QSqlDatabase::removeDatabase(nome);
        {
            std::lock_guard<std::mutex> l(estado_);
            ultimo_ = r;
            erro_ = erro;
        }
        rodando_ = false;
        g_passeNFCeNoProcesso = false;
    });
    return true;
}

void TReenvioNFCeEstacao::Aguardar()
{
    if (passe_.joinable()) passe_.join();
}

ResultadoReenvioNFCe TReenvioNFCeEstacao::Ultimo() const
{
    std::lock_guard<std::mutex> l(estado_);
    return ultimo_;
}

QString TReenvioNFCeEstacao::UltimoErro() const
{
    std::lock_guard<std::mutex> l(estado_);
    return erro_;
}

}  // namespace VendaFiscal
