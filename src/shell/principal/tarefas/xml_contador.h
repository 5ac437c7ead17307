#pragma once
// The fiscal XML files of a period as files and one zip archive: one file plan for every kind and
// every mailing form (a listed row → folder, bare file name, content column, written down as data),
// and the monthly mailing to the company's accountant built on it: one archive per kind (1 SAT
// coupons, 2 NF-e, 3 NFC-e with their cancellations and voided ranges) of the previous month, mailed
// to parametros_nota.CONTADOR_EMAIL once a month and kind; RELATORIO_AUTOMATICO keeps the kinds the
// server accepted in the month (NOME '1', '2', '3'). Rows are read forward-only and each row's files
// are written, and Deflated into the archive, before the next row is read, so a month of any size
// takes the same memory.

#include "platform/zip/compactacao.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace UFuncoesGerais {

struct PeriodoXml {
    QDate inicio, fim;
};
// The whole month before the one of `hoje`.
PeriodoXml PeriodoMesAnterior(const QDate& hoje);
// "_De_" + ddMMyyyy + "_Ate_" + ddMMyyyy.
QString TagPeriodoXml(const PeriodoXml& p);

// A condition on a listed row's column (lower-case name); a rule's conditions must all hold.
struct CondicaoXml {
    enum Tipo { Igual, Diferente, Preenchida, NaoNula };
    QString coluna;
    Tipo tipo = Igual;
    QString valor;
};

// One file a row gives. `pasta` and `nome` are models: "{coluna}" stands for the row's value of
// that column, reduced to a bare name (a stored name never brings folders with it), "{tag}" for the
// caller's period text. `conteudo` is the column written, trimmed. `origem`, when set, is the model
// of the folder a file with the same name is taken from when the content is blank (the file is
// then archived as it is, never rewritten); without it a blank content writes an empty file.
struct RegraArquivoXml {
    std::vector<CondicaoXml> quando;
    QString pasta, nome, conteudo, origem;
    bool cancelada = false;  // a cancellation's file (the missing-files heading tells them apart)
    bool atualizar = false;  // the authority may hold a newer copy: ask the plan's refresh first
};

// The authority's newer copy of a listed NFC-e, written to the sale by the refresh itself: the XML
// archived instead of the stored column, and the status the row has now when the authority's is not
// the listed one (a note listed as transmitted that the authority holds cancelled goes by the
// cancelled row's rule, with its event; an empty XML then leaves the row's file out, the note says
// why).
struct XmlAtualizado {
    QString xml;
    QString status;  // empty: as listed
};
// The refresh of a listed row, or none: then the stored copy goes. `nota` receives why a consult
// failed or a row was left out.
using AtualizadorXml = std::function<std::optional<XmlAtualizado>(const QSqlRecord& linha, QString* nota)>;

struct PlanoArquivosXml {
    std::vector<RegraArquivoXml> regras;
    AtualizadorXml atualizar;
    // The rows that count (the form's status choice); unset: every row.
    std::function<bool(const QSqlRecord&)> linha;
};
// The accountant's plan of a kind (1 to 3).
PlanoArquivosXml PlanoMensalXML(int tipo);

// One file of a row, as the plan gives it.
struct ArquivoXml {
    QString pasta;  // under the base folder
    QString nome;   // bare
    QByteArray conteudo;
    QString origem;     // the file taken as it is (blank content and `origem` in the rule)
    bool ausente = false;  // blank content and no file at `origem`
    bool cancelada = false;
};

// A model filled from a row.
QString ExpandirModeloXml(const QString& modelo, const QSqlRecord& linha, const QString& tag);
// A stored name as a bare file name ("" for "." and "..").
QString NomeArquivoSeguro(const QString& nome);

// The rows of a kind: 1 and 2 those of the period; 3 the NFC-e sales (NP 'N', NUMERO_CFE > 0) of the
// period and customer with their status, united with the voided ranges that match no sale (dated by
// DATA), ordered by NUMERO_CFE. `cliente` 0 is every customer; each half's period test can be
// dropped. The kind-3 rows carry numero, emissao, codigo_cliente, nome_cliente, lancado,
// xml_transmitido, xml_cancelado, xml_gerado, estacao, chave_nfce, xml_inutilizado, numero_cfe,
// numero_cfe_fim and status (GERADA, TRANSMITIDA, CANCELADA, INUTILIZADA).
struct FiltroXml {
    PeriodoXml periodo;
    int cliente = 0;
    bool vendasSemPeriodo = false;
    bool inutilizadasSemPeriodo = false;
};
// Runs the kind's statement on `q` (set forward-only: rows come as they are read). Throws.
void ConsultaXML(QSqlQuery& q, int tipo, const FiltroXml& f);

// Walks the rows of `q` through the plan; each file goes to `arquivo` before the next row is read.
// The number of rows that count.
int ArquivosXML(QSqlQuery& q, const PlanoArquivosXml& plano, const QString& tag,
                const std::function<void(const ArquivoXml&)>& arquivo);

// What a walk wrote: the files for the archive (written ones and those taken from their origin) and
// the full paths of those missing.
struct EscritaXml {
    int linhas = 0;
    QStringList arquivos;
    QStringList ausentes;
    bool primeiroAusenteCancelado = false;
    QStringList notas;  // consults that failed (the stored copy went)
    QStringList falhas; // files that could not be written (the walk went on)
};
// Writes the walk's files under `base` (folders created as needed, files replaced). With `zip`,
// each file listed in `arquivos` also goes into that archive as it comes, from the bytes just
// written (a file taken from its origin is read once): the archive is never made by reading the
// folder back, and no row's content outlives its row. A second document under a name already taken
// in the walk is written as "<name> (2)" (the same document again is written once). Throws on a
// database error.
EscritaXml EscreverArquivosXML(QSqlQuery& q, const PlanoArquivosXml& plano, const QString& tag, const QString& base,
                               ZipEmFluxo* zip = nullptr);

// The archive of a kind and period in the base folder.
QString ArquivoZipXML(const QString& base, int tipo, const PeriodoXml& p);
// The archive (bare names, Deflate): ZipEmFluxo, platform/zip/compactacao.h, fed by the walk.

// Hands the archive to the mail server: true when the server accepted the message, or took it
// whole and its answer was lost (it may hold it: sending it again could deliver it twice).
using EnviarArquivoXml = std::function<bool(const QString& destinatario, const QString& assunto, const QString& corpo,
                                            const QString& anexo, int codigoCliente)>;
// The default sender: on the calling thread, through the account EnviaEmail reads (the station's,
// else the installation's default one), no dialog, no notice; a refusal is shown as an error, a lost
// answer after the whole message as a warning to make sure it arrived.
EnviarArquivoXml EnviarPorEmail(QSqlDatabase db);

// The NFC-e refresh the monthly run asks before archiving a transmitted or cancelled NFC-e: given the
// connection its writes go through and the listed row. The fiscal desks set it when the program
// starts; unset, the stored copies go.
using AtualizacaoNFCe =
    std::function<std::optional<XmlAtualizado>(QSqlDatabase escrita, const QSqlRecord& linha, QString* nota)>;
AtualizacaoNFCe& AtualizacaoXMLNFCe();

// Writes the kind's files into the base folder (the program's "Envio" folder when empty), packs them
// and mails the archive; false when there was nothing to send or it could not be made or sent (the
// user is told why, except for an empty period).
bool GeraArquivosXML(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p, const QString& destinatario,
                     const QString& base, const EnviarArquivoXml& enviar);
// The choose-folder form: the files and the archive go to the folder `escolher` gives (the
// program's "Envio" folder when it gives none, the choice cancelled) and nothing is mailed. True
// when the archive was written.
bool GeraArquivosXMLNaPasta(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p,
                            const std::function<QString()>& escolher);
// The folder the archives are made in by default.
QString PastaEnvioXml();

// The monthly run: for each kind not yet sent this month, the previous month's archive; a kind is
// recorded only once the server accepted it, so a refused one goes at the next start. Each kind is
// taken under a session advisory lock (a kind another station holds is skipped, and the month's row
// is read again once the lock is held), so stations starting together send it once. `email` is the
// accountant's address (nothing happens with 3 characters or fewer). Returns the kinds recorded.
std::vector<int> ExecutarEnvioContador(QSqlDatabase db, const QString& email, const QDate& hoje, const QString& base,
                                       const EnviarArquivoXml& enviar);
// Starts the monthly run on a thread of its own with its own connection (a clone of `db`); the
// address is read by the caller on its thread.
void EnviaDadosContator(QSqlDatabase db, const QString& email);

}  // namespace UFuncoesGerais
