/*
 * Takes a stored note through transmission, consultation or cancellation and turns each outcome
 * into a ResultadoNFe. The three public calls share a path: Ler reads the row, its situation is
 * checked, Carregar puts its XML into the component, the authority is called, and the answer is
 * recorded before the journal entry is closed. The component is shared state: after Carregar it
 * holds exactly one note, which the later steps read as element 0. Exceptions from the component
 * and from the recording are caught here and become results with a message.
 */
#include "fiscal/nfe/desk/transmissao_nfe.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/desk/situacao_nota.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <utility>

namespace nfedesk {

namespace {
const QString kErroTransmissaoNota = QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ");

// cStat stays 0 when the result comes from a check made here and not from an answer of the
// authority.
ResultadoNFe resultadoTransmissao(ResultadoNFe::Tipo tipo, const QString& mensagem, int cStat = 0)
{
    ResultadoNFe r;
    r.tipo = tipo;
    r.mensagem = mensagem;
    r.cStat = cStat;
    return r;
}
}  // namespace

// A copy of the row as read at the start of a call; it does not follow later writes. A numero of 0
// marks a row that was not found, and the callers test it before anything else.
struct TransmissaoNFe::NotaLida {
    int numero = 0;
    QDate emissao;
    QString status;
    Situacao situacao = Situacao::Outra;
    QString arquivoGerado;
    QString arquivoTransmitido;
    QString nomeArquivo;
    QString chave;
};

// The component is kept by reference and must outlive this object. The recording gets the same
// connection and loja as the reads, so both address the same row.
TransmissaoNFe::TransmissaoNFe(QSqlDatabase db, RIDOzNFe& nfe, LojaNFe loja, UFuncoesProdutos::Sessao sessao,
                               QString pastaGerados)
    : m_db(db), m_nfe(nfe), m_loja(loja), m_pastaGerados(std::move(pastaGerados)),
      m_gravacao(db, loja, std::move(sessao))
{
}

// COALESCE turns null texts into empty ones and a null cstat into 0, so the later checks need no
// null case. The values are read by position: a column added to the SELECT in the middle shifts
// the indexes below.
TransmissaoNFe::NotaLida TransmissaoNFe::Ler(int numero)
{
    QSqlQuery q(m_db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT emissao, COALESCE(status, ''), COALESCE(cstat, 0), COALESCE(cancela, ''), "
                                    "COALESCE(inutilizado, ''), COALESCE(arquivo_gerado, ''), "
                                    "COALESCE(arquivo_transmitido, ''), COALESCE(nome_arquivo, ''), COALESCE(chave_nfe, '') "
                                    "FROM nota1 WHERE numero = :pNumero")
                         + m_loja.Condicao(),
                     m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
    NotaLida n;
    n.numero = numero;
    if (!q.next()) {
        n.situacao = Situacao::Outra;
        n.numero = 0;
        return n;
    }
    n.emissao = q.value(0).toDate();
    n.status = q.value(1).toString();
    n.situacao = LerSituacao(n.status, q.value(2).toInt(), q.value(3).toString(), q.value(4).toString());
    n.arquivoGerado = q.value(5).toString();
    n.arquivoTransmitido = q.value(6).toString();
    // a name from the database is cut to a bare name before it names a file
    n.nomeArquivo = QFileInfo(q.value(7).toString()).fileName();
    n.chave = q.value(8).toString().trimmed();
    return n;
}

// The XML text in the row comes first; the disk is tried only when that text is blank. For a note
// issued on 5 March 2024 with the name "a.xml", the file is "202403/a.xml" below m_pastaGerados.
QString TransmissaoNFe::Carregar(const NotaLida& n)
{
    // Cleared first so that a note left by an earlier call cannot be taken for this one.
    m_nfe.NotasFiscais().Clear();
    QByteArray xml = n.arquivoGerado.trimmed().toUtf8();
    if (xml.isEmpty() && !m_pastaGerados.isEmpty() && !n.nomeArquivo.isEmpty()) {
        QFile f(QDir(m_pastaGerados).filePath(n.emissao.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/')
                                              + n.nomeArquivo));
        if (f.open(QIODevice::ReadOnly))
            xml = f.readAll();
    }
    // A file that could not be opened leaves xml empty and ends here too. More than one note is
    // refused because the callers work on element 0 alone.
    if (xml.isEmpty() || !m_nfe.NotasFiscais().LoadFromString(xml) || m_nfe.NotasFiscais().Count() != 1) {
        m_nfe.NotasFiscais().Clear();
        return QStringLiteral("Arquivo XML não encontrado, Favor verificar se o mesmo foi gerado corretamente");
    }
    return QString();
}

// Needs the note loaded and its answer already in the component. The caller's tipo is returned on
// success; a failed recording gives NaoGravada, and an Atualizada that wrote nothing gives
// SemAlteracao.
ResultadoNFe TransmissaoNFe::GravarCarregada(int numero, ResultadoNFe::Tipo tipo, const QString& recibo)
{
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    RespostaNFe r;
    r.cStat = n.cStat();
    r.xMotivo = n.Msg();
    r.chave = n.NumID();
    r.protocolo = n.NFe().procNFe.nProt;
    r.recibo = recibo;
    r.xml = n.XMLOriginal();
    r.nomeArquivo = QFileInfo(n.NomeArq).fileName();
    if (r.nomeArquivo.isEmpty())
        r.nomeArquivo = n.CalcularNomeArquivo();
    ResultadoGravacao g;
    try {
        g = m_gravacao.Gravar(numero, r);
    } catch (const std::exception& e) {
        // the journal entry stays open: the answer is settled by the next transmission or consultation
        return resultadoTransmissao(ResultadoNFe::Tipo::NaoGravada,
                                    kErroTransmissaoNota + funcoes::MensagemErroUsuario(e), r.cStat);
    }
    // Reached whenever Gravar returned without an exception, even with gravada false: the row then
    // has nothing left to settle, so the entry may go.
    m_nfe.FecharPendente(r.chave);
    if (!g.gravada && tipo == ResultadoNFe::Tipo::Atualizada)
        return resultadoTransmissao(ResultadoNFe::Tipo::SemAlteracao, QString(), r.cStat);
    QString msg;
    // Tested before the denial, so a denial found by consultation shows the update text and not
    // the denial text.
    if (tipo == ResultadoNFe::Tipo::Atualizada)
        msg = QStringLiteral("Dados Atualizados na NFe!");
    else if (CstatDenegada(r.cStat))
        msg = QStringLiteral("Nota Fiscal Denegada, está nota não pode ser impressa nem Cancelada");
    else
        msg = QStringLiteral("Nota Fiscal Transmitida com Sucesso");
    return resultadoTransmissao(tipo, msg, r.cStat);
}

// True means that the authority holds a final answer, not that it was recorded: res may still be
// NaoGravada or SemAlteracao. Transmitir must therefore stop on true whatever res says, or the
// note would be sent again.
bool TransmissaoNFe::ConsultarCarregada(int numero, ResultadoNFe& res)
{
    try {
        m_nfe.Consultar();
    } catch (const std::exception&) {
        // an unknown note, or no answer: the send decides (it consults again what its journal holds)
        return false;
    }
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    // All three are required: a processed note, a protocol number and a code of authorisation or
    // denial. Code 100 with an empty protocol still gives false.
    if (!n.Processada() || n.NFe().procNFe.nProt.isEmpty()
        || !(CstatAutorizada(n.cStat()) || CstatDenegada(n.cStat())))
        return false;
    res = GravarCarregada(numero, ResultadoNFe::Tipo::Atualizada, QString());
    return true;
}

ResultadoNFe TransmissaoNFe::Transmitir(int numero, int formaEmissao)
{
    const NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    // Outra passes along with Gerada and Contingencia, so a status text that matches no known
    // situation does not block a send. The default refuses notes being typed, authorised, denied,
    // cancelled or voided.
    switch (nota.situacao) {
    case Situacao::Gerada:
    case Situacao::Contingencia:
    case Situacao::Outra:
        break;
    default:
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada,
                                    QStringLiteral("Esta NFe não pode ser transmitida: ") + nota.status);
    }
    if (formaEmissao == 3 || formaEmissao == 4)
        return resultadoTransmissao(
            ResultadoNFe::Tipo::Recusada,
            QStringLiteral("Para Transmitir a NFe você tem que voltar o Sistema Para o modo de Envio normal"));
    const QString erroCarga = Carregar(nota);
    if (!erroCarga.isEmpty())
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, erroCarga);

    // Comes before signing and sending, since a note already answered must not go out again.
    ResultadoNFe consultada;
    if (ConsultarCarregada(numero, consultada))
        return consultada;

    // Signing goes first because the NF-e schema requires the signature in the document. A failure
    // here is Recusada, as nothing has been sent yet.
    try {
        m_nfe.NotasFiscais().Assinar();
        m_nfe.NotasFiscais().Validar();
    } catch (const std::exception& e) {
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, kErroTransmissaoNota + funcoes::MensagemErroUsuario(e));
    }

    // The exception is kept as text and does not end the call: the note may hold a processed
    // answer even though a later step of the sending failed, and that answer must be recorded.
    QString erroEnvio;
    try {
        m_nfe.WebServices().Envia(QString::number(numero), false, false);
    } catch (const std::exception& e) {
        erroEnvio = funcoes::MensagemErroUsuario(e);
    }
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    // The receipt of the return query is preferred; the one from the sending serves when that is
    // empty.
    const QString recibo = m_nfe.WebServices().Retorno().Recibo.isEmpty() ? m_nfe.WebServices().Enviar().Recibo
                                                                          : m_nfe.WebServices().Retorno().Recibo;
    if (n.Processada() && !n.NFe().procNFe.nProt.isEmpty()) {
        if (CstatAutorizada(n.cStat()))
            return GravarCarregada(numero, ResultadoNFe::Tipo::Autorizada, recibo);
        if (CstatDenegada(n.cStat()))
            return GravarCarregada(numero, ResultadoNFe::Tipo::Denegada, recibo);
    }
    // Without an exception, the reason is the message the note itself carries.
    if (erroEnvio.isEmpty())
        erroEnvio = n.Msg();
    return resultadoTransmissao(ResultadoNFe::Tipo::Rejeitada, QStringLiteral("Ocorreu um erro na transmissão: ") + erroEnvio,
                                n.cStat());
}

// Each early exit is SemAlteracao; an empty mensagem means there is nothing to tell the user, as
// with a situation that is not consulted or an XML that does not load.
ResultadoNFe TransmissaoNFe::Consultar(int numero)
{
    NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return resultadoTransmissao(ResultadoNFe::Tipo::SemAlteracao, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    if (nota.situacao != Situacao::Gerada && nota.situacao != Situacao::Autorizada
        && nota.situacao != Situacao::Cancelada)
        return resultadoTransmissao(ResultadoNFe::Tipo::SemAlteracao, QString());
    // Falls back to the transmitted XML when the row has no generated one; Carregar reads only
    // arquivoGerado.
    if (nota.arquivoGerado.trimmed().isEmpty())
        nota.arquivoGerado = nota.arquivoTransmitido;
    if (!Carregar(nota).isEmpty())
        return resultadoTransmissao(ResultadoNFe::Tipo::SemAlteracao, QString());
    ResultadoNFe res;
    if (ConsultarCarregada(numero, res))
        return res;
    return resultadoTransmissao(ResultadoNFe::Tipo::SemAlteracao, m_nfe.WebServices().Consulta().Msg());
}

ResultadoNFe TransmissaoNFe::Cancelar(int numero, const QString& justificativa)
{
    NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    if (nota.situacao != Situacao::Autorizada)
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada,
                                    QStringLiteral("Esta NFe não pode ser cancelada: ") + nota.status);
    if (nota.chave.isEmpty())
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, QStringLiteral("Chave da NFe não encontrado"));
    // 14 characters are refused here, before any call to the authority; 15 pass.
    if (justificativa.size() < 15)
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada,
                                    QStringLiteral("A Justificativa deve possuirino mínimo 15 caracteres"));
    // Replaces the generated text even when the transmitted one is blank; Carregar then looks for
    // the file on disk.
    nota.arquivoGerado = nota.arquivoTransmitido;
    const QString erroCarga = Carregar(nota);
    if (!erroCarga.isEmpty())
        return resultadoTransmissao(ResultadoNFe::Tipo::Recusada, erroCarga);
    const QString erroCancelamento = QStringLiteral("Erro no momento de efetuar o cancelamento! \rErro: ");
    try {
        // Emptied so that Evento[0] below belongs to this cancellation and not to an earlier
        // event.
        m_nfe.EventoNFe().Evento.Clear();
        m_nfe.Cancelamento(justificativa, 0);
    } catch (const std::exception& e) {
        return resultadoTransmissao(ResultadoNFe::Tipo::Rejeitada, erroCancelamento + funcoes::MensagemErroUsuario(e));
    }
    if (m_nfe.EventoNFe().Evento.Count() == 0)
        return resultadoTransmissao(ResultadoNFe::Tipo::Rejeitada, erroCancelamento);
    const TInfEventoCollectionItem& ev = m_nfe.EventoNFe().Evento[0];
    const int cStat = ev.RetInfEvento.cStat;
    // Only 135 and 155 go on to the recording; with any other code the row is left untouched and
    // the authority's reason is shown.
    if (cStat != 135 && cStat != 155)
        return resultadoTransmissao(
            ResultadoNFe::Tipo::Rejeitada,
            QStringLiteral("Erro no momento de efetuar o cancelamento, tente novamente mais tarde! \r") + ev.RetInfEvento.xMotivo,
            cStat);
    try {
        m_gravacao.GravarCancelamento(numero, ev.RetInfEvento.nProt, ev.RetInfEvento.XML);
    } catch (const std::exception& e) {
        // the event's journal entry stays open: the next cancellation takes the registered one
        return resultadoTransmissao(ResultadoNFe::Tipo::NaoGravada, erroCancelamento + funcoes::MensagemErroUsuario(e),
                                    cStat);
    }
    // Stays after GravarCancelamento: closed earlier, a failed recording would leave no open entry
    // to settle the cancellation from.
    m_nfe.FecharEvento(ev.InfEvento.Id);
    return resultadoTransmissao(ResultadoNFe::Tipo::Cancelada, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"), cStat);
}

}  // namespace nfedesk
