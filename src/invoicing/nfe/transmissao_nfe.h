#pragma once
// The desk's transmission and consultation of a stored note (nota1 row) through an NF-e component.
// The note is consulted first: an answer the authority already holds is recorded and nothing is
// sent. A sent note's answer is recorded in one transaction (gravacao_nfe.h) and only after its
// commit is the component's send-journal entry closed; an answer lost on the way or a recording that
// failed leaves the entry open, and the next transmission or consultation settles it by
// consultation, never by a second authorisation. Questions to the user are the caller's, asked
// before these calls.
//
// Every request to the authority opens its row in the desk's journal (diario_operacoes.h) before it
// leaves and closes it in the recording; an open row of the number is settled before a new request
// on it goes, and a number another station is working on is refused naming the station.

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/gravacao_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class RIDOzNFe;
class TRetEventoNFe;

namespace nfedesk {

struct ResultadoNFe {
    enum class Tipo {
        Autorizada,    // sent and authorised, recorded
        Cancelada,     // the cancellation registered and recorded, stock given back
        Denegada,      // sent and denied, recorded without stock
        Atualizada,    // the authority already held the answer: recorded, nothing sent
        Recusada,      // refused before sending (state, emission mode, no XML, signature, schema)
        Rejeitada,     // the authority rejected it, or the call failed: the row is as it was
        NaoGravada,    // the answer came but its recording failed: settled later
        SemAlteracao,  // the consultation changed nothing
        Inutilizada,   // the range voided and recorded
        Pendente,      // a journal row of the number is still open (another station, or no answer)
        Corrigida,     // the correction letter registered and stored
    };
    Tipo tipo = Tipo::Recusada;
    int cStat = 0;
    QString mensagem;  // the text the desk shows
    int seq = 0;       // a correction letter registered: its sequence (drawn as its row opened)

    static ResultadoNFe De(Tipo tipo, const QString& mensagem, int cStat = 0)
    {
        ResultadoNFe r;
        r.tipo = tipo;
        r.mensagem = mensagem;
        r.cStat = cStat;
        return r;
    }
};

// The two openings of a transmission's error: the authority's answer or the call
// ("Ocorreu um erro na transmissão: "), and a failure around it (loading, signing, recording, the
// mail after it). The desk shows these in the error window under the transmission's screen name.
inline const QString kErroTransmissao = QStringLiteral("Ocorreu um erro na transmissão: ");
inline const QString kErroTransmissaoNota = QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ");
// The text of an authority's answer whose recording failed with `e`: `falha`, or, when whether the
// recording stands is not known (the commit's answer lost, the connection not made again), `i`'s
// text saying also that the authority answered under its protocol and that the kept answer is
// recorded by the next consultation or send (the document is not lost).
QString MensagemRespostaNaoGravada(const std::exception& e, const QString& falha, funcoes::Incerteza i,
                                   const QString& protocolo);
// "Transmitir" on a note that was never generated (%1 its number).
inline const QString kNotaNuncaGerada = QStringLiteral(
    "A nota %1 ainda não foi gerada: abra-a no formulário da NF-e e gere-a com \"Salvar e Gerar - [F4]\" antes de "
    "transmiti-la.");
// "Salvar PDF" of a selected note that has no authorised XML yet.
inline const QString kPdfNotaNuncaGerada = QStringLiteral(
    "A nota %1 ainda não foi gerada: abra-a no formulário da NF-e, gere-a com \"Salvar e Gerar - [F4]\" e transmita-a; "
    "o PDF é salvo da nota autorizada.");
inline const QString kPdfNotaNaoAutorizada = QStringLiteral(
    "A nota %1 ainda não foi autorizada: transmita-a com \"Transmitir\"; o PDF é salvo da nota autorizada.");
inline const QString kJustificativaCurtaNFe = QStringLiteral("A Justificativa deve possuir no mínimo 15 caracteres");
// The longest texts an event takes (the cancellation's and the voiding's justification, the
// correction), counted as written (without the spaces around); a longer one is refused before
// anything is asked.
inline constexpr int kMaximoJustificativaNFe = 255;
inline constexpr int kMaximoCorrecaoNFe = 1000;
inline const QString kJustificativaLongaNFe = QStringLiteral("A Justificativa deve possuir no máximo 255 caracteres");
inline const QString kCorrecaoLongaNFe = QStringLiteral("O Texto da Correção deve ter no máximo 1000 caracteres");
// The exports' success, which the desk tells under the information icon.
inline const QString kPdfGerado = QStringLiteral("PDF Gerado Com Sucesso!");
inline const QString kXmlGerado = QStringLiteral("XML Gerado Com Sucesso!");
// A note sent whose answer never came: what happened, the note's state and what settles it; the
// transport's own error after "Detalhe:".
QString MensagemSemRespostaNFe(int numero, const QString& detalhe);
inline const QString kTelaTransmissaoNFe = QStringLiteral("Gerenciamento de NFe - Transmitindo NFe");
inline bool ErroDeTransmissao(const QString& mensagem)
{
    return mensagem.startsWith(kErroTransmissao) || mensagem.startsWith(kErroTransmissaoNota);
}

// A voiding answered 563: the authority already held a request for the range.
inline const QString kMensagemInutilizacaoJaPedida = QStringLiteral(
    "A SEFAZ já tinha um pedido de inutilização desta faixa (563): nada foi inutilizado agora; a faixa consta como "
    "inutilizada.");
// What the desk says of a voiding settled with `cStat` (102, or 563).
QString MensagemInutilizacao(int cStat);

// A stored correction letter of a note, as the letter window lists it.
struct CartaDaNota {
    int seq = 0;
    QString cpfCnpj;
    QDate emissao;
    QString status, descricao;
};
// The note a letter is written for: its key and the customer's document and name.
struct NotaDaCarta {
    int numero = 0;
    QString chave, cpfCnpj, razaoSocial;
};

class TransmissaoNFe {
public:
    // `nfe`: a configured NF-e component (the configuration's configurator); `pastaGerados`: the
    // folder of the generated XML files (year and month below it) for a row that holds no XML text.
    // `diario`: the journal on its own connection.
    TransmissaoNFe(QSqlDatabase db, DiarioOperacoes& diario, RIDOzNFe& nfe, LojaNFe loja,
                   UFuncoesProdutos::Sessao sessao, QString pastaGerados = QString());

    // "Transmitir" on the note; `formaEmissao`: geral_formaemissao (3 and 4 do not transmit).
    ResultadoNFe Transmitir(int numero, int formaEmissao = 1);
    // The consultation of the note (generated, authorised or cancelled): an answer the row does not
    // hold yet is recorded. A generated note whose key the authority does not know (217) is consulted
    // once more by its authorised XML, when the row holds one.
    ResultadoNFe Consultar(int numero);

    // "Cancelar NFE" on an authorised note, with the justification typed (the warning on the
    // deadline and the question are the caller's). A cancellation whose answer was lost is settled by
    // consultation, never sent twice.
    ResultadoNFe Cancelar(int numero, const QString& justificativa);

    // "Inutilizar Faixa de Numeração": the range of the station's series (`serie`: geral_serie), the
    // emitter's CNPJ (emitente_cnpj) and the justification typed. A range that holds a transmitted,
    // voided or cancelled note, a note issued in contingency or sent with its batch receipt kept, or a
    // number with an open journal row, is refused before sending; the
    // recording marks only the range's rows still unused (the check is made again under row locks).
    ResultadoNFe Inutilizar(int inicial, int final, const QString& justificativa, int serie, const QString& cnpj);

    // "Transmitir CC-e" on an authorised note: the correction typed (15 characters at least), the
    // emitter's CNPJ (emitente_cnpj) and state code (emitente_uf). The sequence is the store's next
    // for the note; a letter registered (135, 136) is stored in correcao_nfe with the store.
    ResultadoNFe EnviarCartaCorrecao(int numero, const QString& correcao, const QString& cnpjEmitente, int cUF);
    // The next letter's sequence of the note in this store.
    int ProximaSequenciaCCe(int numero);
    // "Correções desta Nota": the note's stored letters in this store, by sequence.
    std::vector<CartaDaNota> CartasDaNota(int numero);
    // The note and its customer (CPF for a person, else CNPJ) for the letter window's header.
    NotaDaCarta DadosDaCarta(int numero);
    // "Enviar Email" of a stored letter: its event XML and PDF through the component's mail to `para`,
    // a copy to `copia` when given. A letter without its XML: "Arquivo não encontrado, favor entre em
    // contato com o seu programador"; a mail error comes back as Rejeitada.
    // The subject and message are the NF-e mail's (the parameters', or what the user typed where they let
    // him); one left empty names the letter, so no letter goes out blank. The event XML goes once.
    ResultadoNFe EnviarCartaPorEmail(int numero, int seq, const QString& para, const QString& assunto,
                                     const QString& mensagem, const QString& copia = QString());
    struct TextosEmailCarta {
        QString assunto, mensagem;
    };
    TextosEmailCarta TextosDoEmailDaCarta(int numero, int seq, const QString& assunto, const QString& mensagem);
    // The text a new letter starts from: the last accepted letter's, since a new letter replaces the
    // earlier ones whole (empty when the note has none).
    QString TextoInicialCarta(int numero);
    // The registered letters of the component's last consultation answer stored when missing (the
    // store's row of that sequence); the letters stored.
    int GuardarCartasDaConsulta(int numero);

    // "Enviar Por Email": the note's authorised XML (the row's text, else its file under
    // "Transmitidas") as "<key>-nfe.xml" with its DANFE as PDF, through the component's mail. A note
    // without it: "É necessário selecionar Uma nota"; a mail error comes back as Rejeitada.
    ResultadoNFe EnviarPorEmail(int numero, const QString& para, const QString& assunto, const QString& mensagem);
    // The customer's address of the note (empty when none): the mail after a transmission goes only
    // to an address of 5 characters or more.
    QString EmailDoCliente(int numero);
    // The customer's address for the mail after a transmission: empty when shorter than 5
    // characters, so a note whose customer has no usable address is not mailed.
    QString EmailAutomaticoDoCliente(int numero);

    // "Salvar PDF" of the selected notes into the print's PDF folder (the caller sets it), from their
    // authorised XML; a note without it stops before any PDF is written.
    ResultadoNFe SalvarPDF(const std::vector<int>& numeros);
    // "Imprimir Danfe" of the selected notes in one print run; a print error is given back.
    ResultadoNFe ImprimirDanfe(const std::vector<int>& numeros);
    // "&Pré Visualizar Danfe" of a generated or authorised note, from its generated XML (the row's
    // text, else its file); a print error is given back.
    ResultadoNFe PreVisualizarDanfe(int numero);
    // "Imprimir Cancelamento": the note's cancellation event with the note; a print error is given back.
    ResultadoNFe ImprimirCancelamento(int numero);
    // "Imprimir" and "Gerar PDF" of a stored correction letter of the note (this store's, by
    // sequence); the PDF goes to the print's PDF folder (the caller sets it).
    ResultadoNFe ImprimirCartaCorrecao(int numero, int seq, bool pdf);
    // "Exportar XML": each note's authorised XML written unchanged to the folder under its file name
    // (cut to a bare name).
    ResultadoNFe ExportarXML(const std::vector<int>& numeros, const QString& pasta);

    // A settled journal row, for "Resolver pendências".
    struct PendenciaResolvida {
        OperacaoNFe operacao;
        ResultadoNFe resultado;
        bool fechada = false;  // the row is closed now
    };
    // "Resolver pendências": each open row of the store whose lock is free is settled: a kept answer
    // is recorded without a request, else the authority is consulted (a voiding is sent again: 102 or
    // 563 settle it); a key the authority does not know (217) closes the row unsent. A row another
    // station holds is given back with its station named.
    std::vector<PendenciaResolvida> ResolverPendencias();

    // The same desk (connections, journal, component, session) on the notes of another store.
    TransmissaoNFe NaLoja(LojaNFe loja) const
    {
        return TransmissaoNFe(m_db, m_diario, m_nfe, loja, m_sessao, m_pastaGerados);
    }

    GravacaoNFe& Gravacao() { return m_gravacao; }
    DiarioOperacoes& Diario() { return m_diario; }
    // The component the calls go through (its last answers are read by the consultation window).
    RIDOzNFe& Componente() { return m_nfe; }

private:
    // The outcome of settling one open row (its lock held).
    enum class Desfecho { Gravada, Livre, Aberta };
    Desfecho Resolver(const OperacaoNFe& op, ResultadoNFe& res);
    Desfecho ResolverAutorizacao(const OperacaoNFe& op, ResultadoNFe& res);
    Desfecho ResolverCancelamento(const OperacaoNFe& op, ResultadoNFe& res);
    Desfecho ResolverInutilizacao(const OperacaoNFe& op, ResultadoNFe& res);
    Desfecho ResolverCartaCorrecao(const OperacaoNFe& op, ResultadoNFe& res);
    // Sends the letter prepared in the component under its open journal row and stores it.
    ResultadoNFe EnviarCartaPreparada(const OperacaoNFe& op);
    // Settles the open row of the number before a new request (its lock held): empty when the number
    // is free, else the result to give.
    std::optional<ResultadoNFe> ResolverAntes(int numero);
    // An event of the component's last consultation is the consulted note's: its key and its
    // answer's are the key asked (an answer that names another note's event is not taken).
    bool EventoDaConsulta(const TRetEventoNFe& ev) const;
    // The registered cancellation the component's last consultation brought, recorded with the stock
    // given back; empty when it brought none.
    std::optional<ResultadoNFe> GravarCancelamentoDaConsulta(int numero);
    // Sends the cancellation of the loaded note under its open journal row and records it.
    ResultadoNFe EnviarCancelamento(int numero, const QString& justificativa, const OperacaoNFe& op);
    // Sends the voiding of the open row's range and records it.
    ResultadoNFe EnviarInutilizacao(const OperacaoNFe& op, const QString& cnpj);
    int Loja() const { return m_loja.LojaNova(); }
    // A request of this store's number, of the kind, about to be opened.
    OperacaoNFe NovaOperacao(int numero, TipoOperacao tipo, const QString& chave = QString()) const;
    // Opens the request's journal row; the result to give back when it cannot be opened (the
    // number held or pending, or the journal unreachable: `erro` and the reason).
    std::optional<ResultadoNFe> AbrirOperacao(OperacaoNFe& op, const QString& erro);
    // Keeps the answer on the open row (a failure there does not stop the recording).
    void GuardarResposta(const OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta);
    // Closes an open row whose answer records nothing (refused, unknown to the authority).
    void FecharSemGravar(const OperacaoNFe& op, const QString& estado);

    struct NotaLida {
        int numero = 0;
        QDate emissao;
        QString status;
        Situacao situacao = Situacao::Outra;
        QString arquivoGerado;
        QString arquivoTransmitido;
        QString nomeArquivo;
        QString chave;
    };
    NotaLida Ler(int numero);
    // The note's XML file: the generated one (year and month below the folder) or the authorised one
    // ("Transmitidas" first); empty when missing.
    QByteArray ArquivoDaNota(const NotaLida& n, bool transmitida) const;
    // The authorised XML: the row's text, else its file.
    QByteArray XmlAutorizado(const NotaLida& n) const
    {
        const QByteArray texto = n.arquivoTransmitido.trimmed().toUtf8();
        return texto.isEmpty() ? ArquivoDaNota(n, true) : texto;
    }
    // Loads the authorised XML of each note into the component (cleared first); the first note
    // without one is given back (0 when every one loaded).
    int CarregarAutorizadas(const std::vector<int>& numeros);
    // Why the PDF of the note cannot be saved (it has no authorised XML).
    QString SemPdfSemAutorizacao(int numero);
    // Loads the note's XML into the component; empty when loaded, else the refusal.
    QString Carregar(const NotaLida& n);
    // The consultation of the loaded note: true when it brought a processed answer, recorded into res.
    bool ConsultarCarregada(int numero, ResultadoNFe& res);
    // Records the loaded note's answer and closes its journal entry after the commit.
    ResultadoNFe GravarCarregada(int numero, ResultadoNFe::Tipo tipo, const QString& recibo);

    QSqlDatabase m_db;
    DiarioOperacoes& m_diario;
    RIDOzNFe& m_nfe;
    LojaNFe m_loja;
    UFuncoesProdutos::Sessao m_sessao;
    QString m_pastaGerados;
    GravacaoNFe m_gravacao;
};

}  // namespace nfedesk
