#pragma once
// The slip desk without its window: the slips of the database read as titles per account (a sale's
// slip one title per instalment, a list slip one title for its receivables, any other one per
// receivable), printed, mailed, deleted, and written to the numbered remittance file of each
// account with its PDF. A new remittance marks its slips in one transaction under the remittance
// lock; its files are built in memory first and land on disk only once the marks are committed
// (a failed run leaves no file; a commit whose answer was lost is read back, and its files written).
// One account's refusal never stops another's file. Each account's files go to a folder named by its bank, a bare
// folder name; a second account of the same bank name adds "_" + its code.

#include "banking/core/boleto.h"
#include "finance/slips/montador_boleto.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class RIDOzBoletoFCFortes;

namespace Boletos {

class ERemessaBoleto : public Exception {
public:
    using Exception::Exception;
};

struct TituloDoBoleto {
    AjustesBoleto ajustes;
    DadosTitulo dados;
};

// The titles of one account.
struct LoteConta {
    int conta = 0;
    QString nomeBanco;
    Beneficiario cedente;
    QString layout;
    int cnab = 0;  // the account's remittance layout (contas.cnab_remessa); 0: the station's
    std::vector<TituloDoBoleto> titulos;
    std::vector<int> boletos;  // the slip rows, ascending
};

enum class ModoLeitura {
    Nova,      // slips not sent yet, their open receivables not sent
    Repetida,  // the slips of one remittance, their receivables still open
    Avulsa     // the slips named, whatever their state (printing, mailing)
};

// The titles per account, in ascending account code.
std::vector<LoteConta> LerLotes(QSqlDatabase db, ModoLeitura modo, int numeroRemessa = 0,
                                const std::vector<int>& boletos = {});

// The remittance layout of an account: its own (240 or 400), else the station's.
RIDOzLayoutRemessa LayoutDoLote(const LoteConta& lote, RIDOzLayoutRemessa daEstacao);

// Fills the component with one account's titles (the builder: bank, layout, beneficiary, charges).
void MontarLote(MontadorBoleto& m, const LoteConta& lote, TDateTime agora);

// The builder's component filled with one account's titles, its clock at `agora`, and linked to
// the station's print engine of the account's layout, which prints without a preview.
std::unique_ptr<RIDOzBoletoFCFortes> MontarImpressaoLote(MontadorBoleto& m, const LoteConta& lote, TDateTime agora);

// Mails the titles of the component linked to `motor` as one PDF named `nomePdf` (in a temporary
// folder); the addresses split at ";" (else ",").
void EnviarTitulosPorEmail(RIDOzBoleto& boleto, RIDOzBoletoFCFortes& motor, const QString& nomePdf, const QString& para,
                           const QString& assunto, const QString& mensagem, ServicoEmailBoleto& servico);

// A bank name as one folder name: separators, dots at the ends and control characters removed
// ("BANCO" when nothing is left).
QString PastaDoBanco(const QString& nomeBanco);

// The station's root folder of slip files (parametros_boleto.path_bancos); an empty setting uses
// `padrao`, created; a folder set that does not exist is ERemessaBoleto naming it. The setting is
// never changed here.
QString PastaBancos(QSqlDatabase db, int estacao, const QString& padrao);

struct PedidoRemessa {
    int estacao = 0;
    TDateTime agora;
    QString pastaPadrao;  // root used when the station's is missing
    int repetir = 0;      // a remittance number to write again; 0: a new remittance
    bool pdf = true;      // the PDF of each account's titles beside its file
};

struct ArquivoRemessa {
    int conta = 0;
    int titulos = 0;
    QString remessa, pdf;  // full paths
};

struct ResultadoRemessa {
    int numero = 0;
    int titulos = 0;
    std::vector<ArquivoRemessa> arquivos;
    QStringList recusas;  // the accounts the bank refused, each naming its bank, account and title
};

// A new remittance or a repeated one. Each account's file is its own unit: an account whose file
// the bank refuses is left out (its slips stay unsent) and named in `recusas`, the others written.
// ERemessaBoleto when there is nothing to send, when no slip carries the number to repeat, or when
// every account is refused; nothing is marked, no file is left and no remittance number is used
// then.
ResultadoRemessa GerarRemessa(QSqlDatabase db, const PedidoRemessa& p);

// The PDF of the slips named, in memory.
QByteArray PdfDosBoletos(QSqlDatabase db, const std::vector<int>& boletos, TDateTime agora);
// Prints the slips named on the station's slip printer.
void ImprimirBoletos(QSqlDatabase db, const std::vector<int>& boletos, TDateTime agora);

// The address the mail proposes: the e-mail of the customer of the slip's receivables.
QString EmailDoBoleto(QSqlDatabase db, int boleto);
// "Boleto - " + the emitter's trade name.
QString AssuntoPadraoEmail(QSqlDatabase db, int estacao);
// Mails the slip's PDF through the service; the addresses split at ";" (else ",").
void EnviarBoletoPorEmail(QSqlDatabase db, int boleto, const QString& para, const QString& assunto,
                          const QString& mensagem, ServicoEmailBoleto& servico, TDateTime agora);

// What deleting a slip asks before it runs: the sale's question when the slip is a sale's, else
// empty. ERemessaBoleto when the slip does not exist or was deleted already.
QString PerguntaExclusaoVenda(QSqlDatabase db, int boleto);
// Deletes the slip (excluido, with the note of who and when) and frees its receivables for a new
// slip; refused when deleted since and, naming the remittance, when it was listed as not sent
// (`listadoComoEnviado` false) and a remittance took it since. A delete whose commit's answer was
// lost is found done.
void ExcluirBoleto(QSqlDatabase db, int boleto, const QString& usuario, const QDateTime& agora,
                   std::optional<bool> listadoComoEnviado = std::nullopt);

// Which slips the desk lists: those the next remittance takes (not sent, their receivables open and
// not sent), those a remittance took already, or every slip not deleted.
enum class VisaoBoletos { NaoGerados, Gerados, Todos };

// The slips not deleted whose receivables are marked for a slip, by number, as the generation
// window lists them in the view: lancamento, codigo_conta, nome_banco, sacado_nome, numero_venda,
// vencimento (the slip's own for one slip of several titles outside a sale, else its titles'
// first), the sum of the view's titles, their nosso números, remessa_gerada, numero_remessa,
// parcela_ini, parcela_fim (amounts at full precision).
std::vector<QVariantList> BoletosDaGeracao(QSqlDatabase db, VisaoBoletos visao = VisaoBoletos::Todos);

}  // namespace Boletos
