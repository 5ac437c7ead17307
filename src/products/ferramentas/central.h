#pragma once
// The chain's central server: this store's share of the central purchase entries downloaded into
// ConfereEntradas, the goods that arrived confirmed into stock, and the dates of exported stock.
// A downloaded item is keyed locally by the store's number and the central item's key, written and
// committed here first and only then flagged on the server, so a failure on either side leaves the
// item to be downloaded again and a second download of it never makes a second row. The
// confirmation is one transaction: stock through the stock service (with its history), a history
// copy of each row, and the registry's defaults (unit, NCM, fiscal profiles) for new products only.

#include "platform/decimal.h"
#include "platform/exception.h"
#include "platform/report/relatorio.h"
#include "products/estoque.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ferramentas {

class ECentral : public Exception {
public:
    using Exception::Exception;
};

// Where the central server is: its host from exportadados_servidor of the station's row of the
// current store in parametros_nota (ECentral when the store has no row there), the rest from
// the settings "Central/Porta", "Central/Banco", "Central/Usuario", "Central/Senha" (kept protected)
// and "Central/DataInicial" (dd/MM/yyyy, default 03/08/2021: entries issued before it are not
// downloaded); "Central/SSLMode" is libpq's sslmode of the connection (default "prefer").
struct ConfiguracaoCentral {
    QString host;
    int porta = 5432;
    QString banco;
    QString usuario;
    QString senha;
    QString sslmode = QStringLiteral("prefer");
    QDate inicio = QDate(2021, 8, 3);
};
ConfiguracaoCentral LerConfiguracaoCentral(QSqlDatabase db, int estacao, int loja);
// Stores the password protected.
void GravarSenhaCentral(const QString& senha);

// Why a connection to the central server failed, in Portuguese: the common refusals of the server
// and the network by their text; any other with the server's own words.
QString MotivoFalhaConexao(const QString& erro);
// The failure as the desk reads it: the server, port, user and database tried and the reason.
QString FalhaConexaoCentral(const ConfiguracaoCentral& cfg, const QString& erro);
// Opens the second connection (UTF-8); ECentral with "Impossivel Conectar ao Servidor remoto! tente
// novamente mais tarde!" and FalhaConexaoCentral's lines when it cannot.
QSqlDatabase AbrirConexaoCentral(const ConfiguracaoCentral& cfg, const QString& nomeConexao);

// Only the machine that holds the store's database downloads: its host is empty, a local name or a
// socket folder.
bool HostDoServidor(const QString& hostPrincipal);
inline const QString kSomenteServidor =
    QStringLiteral("Faça a transmissão dos Arquivos apenas pelo Servidor! caso já tenha efetuado não precisa fazer  novamente");

// The store's number on the central server; ECentral "Loja não encontrada no Servidor!" when absent.
int LojaCentral(QSqlDatabase remoto, const QString& cnpj);

struct ResultadoDownload {
    int baixados = 0;   // new local rows
    int marcados = 0;   // items flagged on the server
    int falhas = 0;     // items left for the next download
    QString ultimoErro;
};
// `aposGravarLocal`: called inside the local transaction after the row is written (tests make it fail).
ResultadoDownload BaixarEntradas(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpj, const QDate& inicio,
                                 const std::function<void(qint64 pkCentral)>& aposGravarLocal = {});

// Confirms the ticked rows (by pk) that are still new; returns how many were confirmed. One
// transaction: a failure changes nothing.
int ConfirmarEntradas(UFuncoesProdutos::ServicoEstoque& servico, const std::vector<int>& pks, const QDate& hoje);
// Archives a new row; false when it is not a new row.
bool ArquivarItem(QSqlDatabase db, int pk);

// A downloaded item still to be ticked (neither confirmed nor archived), in issue date and product order.
struct EntradaNova {
    int pk = 0;
    QDate emissao;
    QString numeroEntrada;
    QString codigoProduto;
    QString nomeProduto;
    QString qtd;
    Decimal precoVista;
    QString historico;
};
std::vector<EntradaNova> EntradasNovas(QSqlDatabase db);
// The archived items, and the confirmed ones of the period (by issue date), as the desk's grids show them.
std::shared_ptr<report::VisaoDados> EntradasArquivadas(QSqlDatabase db);
std::shared_ptr<report::VisaoDados> RegistroEntradas(QSqlDatabase db, const QDate& de, const QDate& ate);

// The dates of the period for which the central server holds this store's exported stock.
QList<QDate> DatasTransferidas(QSqlDatabase remoto, const QString& cnpj, const QDate& de, const QDate& ate);

}  // namespace ferramentas
