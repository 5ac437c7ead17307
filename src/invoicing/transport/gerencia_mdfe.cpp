/*
 * Runs the MDF-e side of the transport desk: the adapter feeds the shared flow, and the class adds
 * cancellation, closing and the list of manifests the authority still holds open. Both events go
 * through EnviarEvento, which checks the row, locks the number and loads the authorised XML by
 * PrepararEvento, fills the event, opens the journal row and hands the answer to ConcluirEvento.
 * The adapter and m_mdfe work on one component, so what PrepararEvento loads is what EnviarEvento
 * reads. An event without an answer keeps its journal row open until ResolverEvento settles it.
 */
#include "invoicing/transport/gerencia_mdfe.h"

#include "invoicing/transport/adaptador_transporte.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/transport/preenchimento_mdfe.h"
#include "invoicing/transport/impressao_transporte.h"
#include "platform/virautil.h"
#include "shell/funcoes_sql.h"

#include <algorithm>
#include <QSqlQuery>

#include <stdexcept>

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;
using nfedesk::OperacaoNFe;
using nfedesk::TipoOperacao;

namespace {

// The receipt and the batch's own codes are no final answer.
bool semResposta(int cStat) { return cStat == 0 || cStat == 103 || cStat == 104 || cStat == 105; }

// Answers the questions of the shared flow from the MDF-e component's state. It holds no result of
// its own: the methods read the last answer kept in the component's web services, so they are
// meaningful after the matching Enviar or Consultar.
class AdaptadorMDFe : public AdaptadorTransporte<RIDOzMDFe, TManifestos> {
public:
    explicit AdaptadorMDFe(RIDOzMDFe& c) : AdaptadorTransporte(c, c.Manifestos()) {}
    int Serie() const override { return item().MDFe().Ide.serie; }
    // The row is read before a manifest is added, so a number not found leaves the component's
    // list empty. A text returned is the refusal Gerar shows; an empty one lets it go on to sign.
    QString Preencher(QSqlDatabase db, int numero, const EmitenteTransporte& e) override
    {
        const std::optional<DadosMDFe> d = LerDadosMDFe(db, numero);
        if (!d) return QStringLiteral("MDF-e %1 não encontrado.").arg(numero);
        return PreencherMDFe(*d, e, m_c.Manifestos().Add().MDFe(), [](int n) { return GerarCodigoDFe(n, 8); });
    }
    // the receipt of the batch the manifest went in
    RespostaTransporte Resposta() const override
    {
        RespostaTransporte r = AdaptadorTransporte::Resposta();
        r.recibo = m_c.WebServices().Enviar().Recibo;
        return r;
    }
    // the loaded manifest (a key given would empty the list), its events extracted
    void Consultar() override { m_c.Consultar(QString(), true); }
    void Enviar(int numero) override { m_c.Enviar(QString::number(numero), false); }
    // The code of the receipt query counts when it is final, else the code of the batch's sending
    // when that one is, else 0. With 105 from the receipt and 103 from the sending the result is
    // 0, which Transmitir leaves pending; with 0 from the receipt and 215 from the sending it is
    // 215, which Transmitir closes as refused.
    int cStatEnvio() const override
    {
        const int retorno = m_c.WebServices().Retorno().cStat, envio = m_c.WebServices().Enviar().cStat;
        if (!semResposta(retorno)) return retorno;
        return semResposta(envio) ? 0 : envio;
    }
    // Chooses by the same test of the receipt as cStatEnvio, so that the code and the reason
    // journalled together come from the same answer.
    QString MotivoEnvio() const override
    {
        return semResposta(m_c.WebServices().Retorno().cStat) ? m_c.WebServices().Enviar().xMotivo : m_c.WebServices().Retorno().xMotivo;
    }
    SituacaoConsultada Consultada() const override
    {
        const TMDFeConsulta& q = m_c.WebServices().Consulta();
        SituacaoConsultada s = SituacaoDe(q, q.MDFeChave);
        // one memo line per registered event, from the authority's answer in it
        for (const QByteArray& proc : q.ProcEventos) {
            // The processed event holds the request first and the authority's answer after it,
            // with tags of the same name in both. Cutting at the answer makes ConteudoDaTag find
            // the answer's values; without that tag indexOf gives -1 and mid returns the whole
            // text.
            const QByteArray r = proc.mid(proc.indexOf("<retEventoMDFe"));
            s.eventos << QStringLiteral("%1 - %2 - Protocolo %3 - %4")
                             .arg(ConteudoDaTag(r, "tpEvento"), ConteudoDaTag(r, "xEvento"), ConteudoDaTag(r, "nProt"),
                                  ConteudoDaTag(r, "dhRegEvento"));
        }
        return s;
    }
    QString SalvarPDF(const QString& pasta) override { return GravarDAMDFePDF(item().MDFe(), pasta); }

protected:
    QString Protocolo() const override { return item().MDFe().procMDFe.nProt; }
};

// Whatever is not a cancellation gets the closing's code, so a caller must have limited the type
// to these two first, as ResolverEvento does. The code goes into the event's Id and into the
// search for a registered event, and both must agree.
const char* codigoEvento(TipoOperacao t) { return t == TipoOperacao::Cancelamento ? "110111" : "110112"; }

}  // namespace

// The checks run in order and the first that fails gives the message. An invalid emission date
// skips the comparison with it, so a row without one can still be closed.
QString RecusaEncerramento(const LocalEncerramento& l, const QDate& emissao)
{
    if (!l.data.isValid()) return QStringLiteral("Informe a data do encerramento.");
    if (l.data > QDate::currentDate()) return QStringLiteral("A data do encerramento não pode ser posterior a hoje.");
    if (emissao.isValid() && l.data < emissao)
        return QStringLiteral("A data do encerramento não pode ser anterior à emissão do MDF-e (%1).").arg(emissao.toString(QStringLiteral("dd/MM/yyyy")));
    // Integer division leaves the two state digits: 3550308 gives 35 and passes, 5400000 gives 54
    // and is refused. The code 0 that EncerramentoProposto gives for a manifest without documents
    // is refused here too, so it cannot reach the event.
    const int uf = l.codigoMunicipio / 100000;
    if (l.codigoMunicipio < 1000000 || l.codigoMunicipio > 9999999 || uf < 11 || uf > 53)
        return QStringLiteral("Informe o município onde o MDF-e foi encerrado.");
    return QString();
}

LocalEncerramento EncerramentoProposto(QSqlDatabase db, int numero)
{
    LocalEncerramento l;
    l.data = QDate::currentDate();
    // The lowest pk stands for the first document entered. No row, or a null city, ends as 0,
    // which leaves the municipality for the user to choose.
    l.codigoMunicipio = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(codigo_cidade, 0) FROM mdfe_documentos WHERE numero = :pNum "
                                                         "ORDER BY pk LIMIT 1"),
                                          {{QStringLiteral(":pNum"), numero}}, db)
                            .toInt();
    return l;
}

QStringList EstadosEncerramento(QSqlDatabase db)
{
    QStringList r;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades WHERE COALESCE(sigla_estado, '') <> '' ORDER BY sigla_estado"));
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

QString EstadoDoMunicipio(QSqlDatabase db, int codigo)
{
    // The column is compared as trimmed text, so the number is passed as text as well; an integer
    // parameter would not match the type of trim's result.
    return funcoes::ValorSQL(QStringLiteral("SELECT sigla_estado FROM cidades WHERE trim(codigo_cidade) = :pCod LIMIT 1"),
                             {{QStringLiteral(":pCod"), QString::number(codigo)}}, db)
        .toString()
        .trimmed();
}

std::vector<NaoEncerrado> LerNaoEncerrados(QSqlDatabase db)
{
    std::vector<NaoEncerrado> r;
    QSqlQuery q(db);
    // The number kept in the row wins; without one, the highest own manifest with the same key is
    // looked up at each reading, so a manifest that got its key after the listing is still shown
    // with its number. Without either it is 0.
    funcoes::Executa(q, QStringLiteral("SELECT pk, COALESCE(chave_mdfe, ''), COALESCE(protocolo, ''), "
                                       "COALESCE(numero, (SELECT max(m.numero) FROM mdfe m WHERE m.chave_mdfe = n.chave_mdfe), 0) "
                                       "FROM mdfe_nao_encerrados n WHERE encerrado = 'N' ORDER BY pk"));
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toInt()});
    return r;
}

// The component is taken by reference, by the adapter and by m_mdfe alike, so it must outlive the
// desk.
GerenciaMDFe::GerenciaMDFe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzMDFe& mdfe, EmitenteTransporte emitente)
    : GerenciaTransporte(db, diario, DescritorMDFe(), std::make_unique<AdaptadorMDFe>(mdfe), std::move(emitente)),
      m_mdfe(mdfe)
{
}

ResultadoTransporte GerenciaMDFe::Cancelar(int numero, const QString& justificativa)
{
    // The trimmed text is what is measured and what is sent: fifteen spaces count as 0 and are
    // refused before the row is read or the number locked.
    if (justificativa.trimmed().size() < 15) return ResultadoTransporte::De(Tipo::Recusado, kJustificativaCurta);
    if (justificativa.trimmed().size() > kMaximoJustificativa) return ResultadoTransporte::De(Tipo::Recusado, kJustificativaLonga);
    return EnviarEvento(numero, TipoOperacao::Cancelamento, justificativa.trimmed(), numero);
}

ResultadoTransporte GerenciaMDFe::Encerrar(int numero, const std::optional<LocalEncerramento>& local)
{
    // A closing carries no justification, so the text is empty, and the manifest's number goes as
    // the batch id.
    return EnviarEvento(numero, TipoOperacao::Encerramento, QString(), numero, local);
}

ResultadoTransporte GerenciaMDFe::ListarNaoEncerrados()
{
    // A reference to the component's own service, so that the code and reason of the answer can be
    // read below even when Executar throws.
    TMDFeConsNaoEnc& ne = m_mdfe.WebServices().ConsMDFeNaoEnc();
    ne.CNPJCPF = DocumentoDoAutor();
    bool lista = false;
    try {
        lista = ne.Executar();
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Rejeitado, funcoes::MensagemErroUsuario(e), ne.cStat);
    }
    // Refused (too many queries, a request it rejects): the answer carries no list, so it says
    // nothing about which manifests are open; the clerk is told of the refusal and the list stays.
    if (!lista)
        return ResultadoTransporte::De(Tipo::Rejeitado,
                                       QStringLiteral("A SEFAZ recusou a consulta dos MDF-e não encerrados%1: a lista não foi "
                                                      "alterada. Tente de novo mais tarde.")
                                           .arg(ne.cStat > 0 ? QStringLiteral(" (%1 - %2)").arg(ne.cStat).arg(ne.xMotivo.trimmed())
                                                             : QString()),
                                       ne.cStat);
    // The list is of the issuer's own manifests: a key of another issuer makes it an answer meant
    // for another request, which would mark this company's open manifests closed.
    const QString autor = DocumentoDoAutor().rightJustified(14, QLatin1Char('0'));
    // Digits 7 to 20 of an access key are the issuer's document, after the state (2) and the year
    // and month (4), hence mid(6, 14). An 11-digit CPF stands there with zeros in front, so
    // 12345678901 is compared as 00012345678901. The whole answer is checked before the table is
    // touched.
    for (const QString& c : ne.Chaves)
        if (const QString emitente = VIRaUtil::OnlyNumber(c).mid(6, 14); emitente != autor)
            return ResultadoTransporte::De(
                Tipo::Rejeitado,
                QStringLiteral("A resposta da SEFAZ lista MDF-e de outro emitente (%1): a lista não foi alterada.").arg(emitente),
                ne.cStat);
    int novas = 0;
    funcoes::EmTransacao(
        m_db,
        [&] {
            // Counted from zero inside the body, so that a body run again does not add to the
            // count of a run that was rolled back.
            novas = 0;
            // two stations listing at once add each key once
            funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE mdfe_nao_encerrados IN SHARE ROW EXCLUSIVE MODE"), m_db);
            // Each insert returns 1 for a new row and 0 for a key already in the table, whatever
            // its encerrado mark, so novas ends as the number of rows added. The lock is taken
            // first and the isolation is read committed: a station that waited for it sees the
            // rows the other one committed, and NOT EXISTS finds them. A missing protocol is
            // stored without a value.
            for (int i = 0; i < ne.Chaves.size(); ++i)
                novas += funcoes::ValorSQL(
                             QStringLiteral("WITH nova AS (INSERT INTO mdfe_nao_encerrados (chave_mdfe, protocolo, numero, encerrado) "
                                            "SELECT :pChave, :pProt, (SELECT max(numero) FROM mdfe WHERE chave_mdfe = :pChave), 'N' "
                                            "WHERE NOT EXISTS (SELECT 1 FROM mdfe_nao_encerrados WHERE chave_mdfe = :pChave) "
                                            "RETURNING 1) SELECT count(*) FROM nova"),
                             {{QStringLiteral(":pChave"), ne.Chaves[i]},
                              {QStringLiteral(":pProt"), i < ne.Protocolos.size() ? ne.Protocolos[i] : QString()}},
                             m_db)
                             .toInt();
            // A key the authority no longer lists as open was closed elsewhere (the desk's own
            // "Encerrar", another system): it leaves the list. Only on an answer that is the list
            // (111 found, 112 none); the keys are the answer's digits.
            if (ne.cStat == 111 || ne.cStat == 112) {
                // The keys become one array literal such as {key1,key2}; keeping to digits means
                // no comma, quote or brace can break it. With 112 and no key the literal is {},
                // nothing equals ANY of it, and all the rows still open are marked closed.
                QStringList chaves;
                for (const QString& c : ne.Chaves)
                    if (!c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); })) chaves << c;
                funcoes::ExecuteSQL(QStringLiteral("UPDATE mdfe_nao_encerrados SET encerrado = 'S' WHERE encerrado = 'N' AND NOT "
                                                   "(trim(chave_mdfe) = ANY (CAST(:pChaves AS text[])))"),
                                    {{QStringLiteral(":pChaves"), QLatin1Char('{') + chaves.join(QLatin1Char(',')) + QLatin1Char('}')}},
                                    m_db);
            }
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    // The first number counts the keys of the answer, the second the rows added: three keys of
    // which two were listed before read as 3 open and 1 new.
    return ResultadoTransporte::De(Tipo::SemAlteracao,
                                   ne.Chaves.isEmpty() ? QStringLiteral("Nenhum MDF-e em aberto na SEFAZ.")
                                                       : QStringLiteral("%1 MDF-e em aberto, %2 novo(s) na lista.").arg(ne.Chaves.size()).arg(novas),
                                   ne.cStat);
}

// Goes from the listed row to its key, from the key to the own manifest, and closes that one
// through EnviarEvento, so the same checks, lock and journal apply as for Encerrar.
ResultadoTransporte GerenciaMDFe::EncerrarNaoEncerrado(int pk, const std::optional<LocalEncerramento>& local)
{
    const QString chave = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(chave_mdfe, '') FROM mdfe_nao_encerrados WHERE pk = :pPk"),
                                            {{QStringLiteral(":pPk"), pk}}, m_db)
                              .toString()
                              .trimmed();
    if (chave.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("MDF-e não encontrado na lista."));
    // A row without authorised XML is passed over because the event is built from that XML. When
    // several rows share the key, the highest number is taken.
    const QVariant numero = funcoes::ValorSQL(QStringLiteral("SELECT numero FROM mdfe WHERE chave_mdfe = :pChave AND "
                                                             "COALESCE(arquivo_transmitido, '') <> '' ORDER BY numero DESC LIMIT 1"),
                                              {{QStringLiteral(":pChave"), chave}}, m_db);
    if (!numero.isValid())
        return ResultadoTransporte::De(Tipo::Recusado,
                                       QStringLiteral("O MDF-e %1 não tem manifesto autorizado neste sistema: não pode ser encerrado daqui.")
                                           .arg(chave));
    // closed or cancelled already (from the desk, or by this list at another station): no longer
    // open, it leaves the list, nothing sent
    if (const Situacao s = LerLinhaTransporte(m_db, m_d, numero.toInt()).situacao; s == Situacao::Encerrado || s == Situacao::Cancelado) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE mdfe_nao_encerrados SET encerrado = 'S', numero = :pNum WHERE pk = :pPk"),
                            {{QStringLiteral(":pNum"), numero.toInt()}, {QStringLiteral(":pPk"), pk}}, m_db);
        return ResultadoTransporte::De(Tipo::SemAlteracao, QStringLiteral("O MDF-e %1 já estava %2: ele saiu da lista.")
                                                               .arg(numero.toInt())
                                                               .arg(s == Situacao::Encerrado ? QStringLiteral("encerrado")
                                                                                             : QStringLiteral("cancelado")));
    }
    const ResultadoTransporte r = EnviarEvento(numero.toInt(), TipoOperacao::Encerramento, QString(), pk, local);
    // The row leaves the list on a recorded closing and stays for another try on a refusal or a
    // pending answer. An earlier closing of the same manifest settled inside PrepararEvento also
    // comes back as Encerrado, and takes the row off the list too.
    if (r.tipo == Tipo::Encerrado)
        funcoes::ExecuteSQL(QStringLiteral("UPDATE mdfe_nao_encerrados SET encerrado = 'S', numero = :pNum WHERE pk = :pPk"),
                            {{QStringLiteral(":pNum"), numero.toInt()}, {QStringLiteral(":pPk"), pk}}, m_db);
    return r;
}

// Everything that can refuse the event comes before AbrirOperacao, so a refused event leaves no
// open journal row. After it the event may have reached the authority, and the outcome is left to
// ConcluirEvento.
ResultadoTransporte GerenciaMDFe::EnviarEvento(int numero, TipoOperacao tipo, const QString& justificativa, qint64 lote,
                                           const std::optional<LocalEncerramento>& local)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("MDF-e %1 não encontrado.").arg(numero));
    const bool cancela = tipo == TipoOperacao::Cancelamento;
    if (l.situacao != Situacao::Autorizado)
        return ResultadoTransporte::De(Tipo::Recusado, cancela ? QStringLiteral("Só um MDF-e autorizado e não encerrado pode ser cancelado.")
                                                               : QStringLiteral("Só um MDF-e autorizado e não encerrado pode ser encerrado."));
    // Declared here and filled by PrepararEvento, so that the lock object lives until this method
    // returns and covers the sending and the recording of the answer.
    std::optional<nfedesk::TravaOperacao> trava;
    if (auto r = PrepararEvento(numero, tipo, l, trava)) return *r;
    // The first manifest is the one PrepararEvento has just loaded from the authorised XML, after
    // clearing the list. The key and the authorisation protocol of the event come from it, not
    // from the table.
    Manifesto& m = m_mdfe.Manifestos()[0];
    mdfe::TInfEvento& e = NovoEvento(m_mdfe.EventoMDFe().Evento);
    e.chMDFe = m.NumID();
    e.CNPJCPF = DocumentoDoAutor();
    e.detEvento.nProt = m.MDFe().procMDFe.nProt.trimmed();
    if (cancela) {
        e.tpEvento = teCancelamento;
        e.detEvento.xJust = justificativa;
    } else {
        LocalEncerramento onde;
        if (local) {
            onde = *local;
        } else {
            // Without a place given, the municipality comes from the authorised XML, which is what
            // the authority knows of the trip. The count is checked first because element 0 of an
            // empty list does not exist.
            if (m.MDFe().infDoc.infMunDescarga.Count() == 0)
                return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("O MDF-e não tem município de descarregamento para o encerramento."));
            onde.data = QDate::currentDate();
            onde.codigoMunicipio = m.MDFe().infDoc.infMunDescarga[0]->cMunDescarga;
        }
        // A null emission becomes an invalid date, for which RecusaEncerramento skips its
        // comparison.
        const QDate emissao = funcoes::ValorSQL(QStringLiteral("SELECT emissao FROM mdfe WHERE numero = :pNum"),
                                                {{QStringLiteral(":pNum"), numero}}, m_db)
                                  .toDate();
        if (const QString recusa = RecusaEncerramento(onde, emissao); !recusa.isEmpty())
            return ResultadoTransporte::De(Tipo::Recusado, recusa);
        const int cMun = onde.codigoMunicipio;
        e.tpEvento = teEncerramento;
        e.detEvento.dtEnc = TDateTime::fromQDate(onde.data);
        e.detEvento.cMun = cMun;
        // The state is derived from the municipality so that the two cannot disagree: 3550308
        // gives 35.
        e.detEvento.cUF = cMun / 100000;
    }

    // The Id is ID, the six-digit event code, the 44-digit key and the sequence in two digits, 54
    // characters in all. Its final 01 matches the seqEvento of 1 that OperacaoEvento puts in the
    // journal.
    OperacaoNFe op = OperacaoEvento(
        numero, tipo, QStringLiteral("ID%1%2%3").arg(QLatin1String(codigoEvento(tipo)), m.NumID()).arg(1, 2, 10, QLatin1Char('0')),
        justificativa);
    if (auto recusa = AbrirOperacao(op)) return *recusa;

    const TMDFeEnvEvento& ev = m_mdfe.WebServices().EnvEvento();
    return ConcluirEvento(op, EnviarEventoDoComponente([&] { m_mdfe.EnviarEvento(lote); }, ev, &TMDFeEnvEvento::ProcEventoMDFe));
}

std::optional<ResultadoTransporte> GerenciaMDFe::ResolverEvento(const OperacaoNFe& op)
{
    if (op.tipo != TipoOperacao::Cancelamento && op.tipo != TipoOperacao::Encerramento) return GerenciaTransporte::ResolverEvento(op);
    return ResolverEventoConsultando(op, [&] {
        // The key comes from the journal row, so no manifest has to be loaded for the query.
        m_mdfe.Consultar(op.chave, true);
        const TMDFeConsulta& q = m_mdfe.WebServices().Consulta();
        // a refused query (656, a rejected request) lists no events: it says nothing of this one
        if (!RIDOzMDFe::cStatProcessado(q.cStat) && !RIDOzMDFe::cStatCancelado(q.cStat) && q.cStat != 132 && q.cStat != 217)
            throw std::runtime_error(QStringLiteral("%1 - %2").arg(q.cStat).arg(q.XMotivo).toStdString());
        // An empty result here means the authority answered and has no such event:
        // ResolverEventoConsultando then closes the row and the event may be sent again. That is
        // why a refused query throws above, which keeps it pending instead. A journal row without
        // a sequence is searched as 1.
        return q.ProcEvento(QLatin1String(codigoEvento(op.tipo)), op.seqEvento > 0 ? op.seqEvento : 1);
    });
}

}  // namespace transportdesk
