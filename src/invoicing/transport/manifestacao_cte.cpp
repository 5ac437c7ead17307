/*
 * Keeps the list of CT-e in manifesto_destinatario_cte and the distribution's position in
 * ultimonsu_cte. Documents arrive by query or by file, and both ways go through lerCTe and
 * inserir, so a key is checked and added under the same rules. The component passed in is shared
 * state: its list of documents is cleared before each reading and again afterwards. Refusals are
 * raised as EManifestacaoCTe. Sending an event reads the key from the listed row, and only an
 * accepted answer writes back to that row and to the history.
 */
#include "invoicing/transport/manifestacao_cte.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/partes_transporte.h"
#include "platform/virautil.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace transportdesk {

// Both ends of the period are included, and pk settles the order of rows included on the same day.
std::vector<LinhaManifestacaoCTe> ListarManifestacoesCTe(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, emissao, numero, valor, cpf_cnpj, razao_social, status_cte, status_manifestacao, "
                                    "protocolo, forma_inclusao, data_inclusao, chave_cte FROM manifesto_destinatario_cte "
                                    "WHERE data_inclusao BETWEEN :pDe AND :pAte ORDER BY data_inclusao, pk"),
                     {{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    std::vector<LinhaManifestacaoCTe> r;
    while (q.next()) {
        LinhaManifestacaoCTe l;
        l.pk = q.value(0).toInt();
        l.emissao = q.value(1).toDate();
        l.numero = q.value(2).toString();
        // A NULL value leaves the optional empty, so the window can tell a missing amount from
        // zero.
        if (!q.value(3).isNull()) l.valor = q.value(3).toDouble();
        l.cpfCnpj = q.value(4).toString();
        l.razaoSocial = q.value(5).toString();
        l.statusCte = q.value(6).toString();
        l.statusManifestacao = q.value(7).toString();
        l.protocolo = q.value(8).toString();
        l.formaInclusao = q.value(9).toString();
        l.inclusao = q.value(10).toDate();
        l.chave = q.value(11).toString().trimmed();
        r.push_back(l);
    }
    return r;
}

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

// Keeps the digits and pads them to 15, so that comparing two NSU as text orders them as numbers:
// "42" becomes "000000000000042" and sorts before "000000000000100". Without padding "42" would
// sort after "100". A text with no digit gives 15 zeros, the start of the sequence.
QString nsuDe15(const QString& nsu)
{
    QString d;
    for (QChar c : nsu)
        if (c.isDigit()) d += c;
    return d.isEmpty() ? QStringLiteral("000000000000000") : d.rightJustified(15, QLatin1Char('0'));
}

// The text of the first element of that name ("" when none).
QString textoDaTag(const QByteArray& xml, const char* tag)
{
    // Takes an optional namespace prefix and attributes, and needs the whole name: "tpEvento" does
    // not match a longer name that begins with it. The content stops at the first "<", so an
    // element holding other elements is passed over. Entities are returned as written.
    const QRegularExpression re(QStringLiteral("<(?:\\w+:)?%1(?:\\s[^>]*)?>([^<]*)</").arg(QLatin1String(tag)));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(xml));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The text stored in status_cte. A code outside the three groups gives the authority's reason, cut
// to 45 characters. "Cancelada" is the same word gravarResposta writes for a cancellation event.
QString situacaoDoCTe(int cStat, const QString& motivo)
{
    if (cStat == 100 || cStat == 150) return QStringLiteral("Autorizada");
    if (cStat == 110 || cStat == 301 || cStat == 302) return QStringLiteral("Denegada");
    if (cStat == 101 || cStat == 151 || cStat == 155) return QStringLiteral("Cancelada");
    return motivo.left(45);
}

// A CT-e of the distribution or of a file, read by the CT-e reader.
struct CTeListado {
    QString chave, serie, cnpj, nome, ie, status, modelo;
    int numero = 0;
    QDate emissao, recebimento;
    // The amount as text with two decimals, bound as it is to the insert.
    QString valor;
};

// Loads the XML into the component's list and copies out what the row needs, so the caller may
// clear the list afterwards. When false comes back, `l` may already hold part of a key and must
// not be used.
bool lerCTe(RIDOzCTe& cte, const QByteArray& xml, CTeListado& l, QString* destinatario = nullptr)
{
    cte.Conhecimentos().Clear();
    bool ok = false;
    try {
        // Exactly one document is accepted: a file holding several CT-e is refused as a whole
        // rather than read in part.
        ok = cte.Conhecimentos().LoadFromString(xml) && cte.Conhecimentos().Count() == 1;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) return false;
    const cte::TCTe& c = cte.Conhecimentos()[0].CTe();
    l.chave = VIRaUtil::OnlyNumber(c.infCTe.Id);
    // The Id carries letters before the key; with the digits alone, anything but 44 of them is not
    // a key.
    if (l.chave.size() != 44) return false;
    l.serie = QString::number(c.ide.serie);
    l.numero = c.ide.nCT;
    // In the key the state (2), year and month (4) and CNPJ (14) take the first 20 digits, so the
    // model is the two at index 20, "57" for an ordinary CT-e.
    l.modelo = l.chave.mid(20, 2);
    l.cnpj = c.Emit.CNPJ;
    l.nome = c.Emit.xNome.left(100);
    l.ie = c.Emit.IE.left(15);
    l.emissao = c.ide.dhEmi.toQDate();
    l.recebimento = c.procCTe.dhRecbto.toQDate();
    l.valor = c.vPrest.vTPrest.toString(2);
    l.status = situacaoDoCTe(c.procCTe.cStat, c.procCTe.xMotivo);
    if (destinatario) *destinatario = VIRaUtil::OnlyNumber(c.dest.CNPJCPF);
    return true;
}

// An invalid date is bound as a NULL of date type, not as an empty value.
QVariant data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// The row of a key not listed yet, under the table's lock (two stations add each key once). True
// when added.
bool inserir(QSqlDatabase db, const CTeListado& l, const QString& forma, const QString& nsu, const QDate& hoje)
{
    // The lock is held until the transaction ends, so this must run inside one. It conflicts with
    // itself but lets plain reads go on. Both callers use read committed, where the next statement
    // sees what another station committed while this one waited; an older snapshot could miss that
    // row and add the key twice.
    ExecuteSQL(QStringLiteral("LOCK TABLE manifesto_destinatario_cte IN SHARE ROW EXCLUSIVE MODE"), db);
    // The insert returns one row when it adds and none when the key is there, so the outer count
    // is 1 or 0 and a listed key raises no error.
    return ValorSQL(QStringLiteral("WITH nova AS (INSERT INTO manifesto_destinatario_cte (chave_cte, serie, numero, cpf_cnpj, "
                                   "razao_social, ie, emissao, status_cte, status_manifestacao, forma_inclusao, data_inclusao, nsu, "
                                   "data_evento, protocolo, modelo, valor) SELECT :pChave, :pSerie, :pNumero, :pCnpj, :pNome, :pIE, "
                                   ":pEmissao, :pStatus, :pManif, :pForma, :pHoje, :pNsu, :pRecebido, '', :pModelo, :pValor "
                                   "WHERE NOT EXISTS (SELECT 1 FROM manifesto_destinatario_cte WHERE btrim(chave_cte) = :pChave) "
                                   "RETURNING 1) SELECT count(*) FROM nova"),
                    {{QStringLiteral(":pChave"), l.chave},
                     {QStringLiteral(":pSerie"), l.serie},
                     {QStringLiteral(":pNumero"), l.numero},
                     {QStringLiteral(":pCnpj"), l.cnpj},
                     {QStringLiteral(":pNome"), l.nome},
                     {QStringLiteral(":pIE"), l.ie},
                     {QStringLiteral(":pEmissao"), data(l.emissao)},
                     {QStringLiteral(":pStatus"), l.status},
                     {QStringLiteral(":pManif"), TextoEscolhaCTe(EscolhaCTe::Nenhuma)},
                     {QStringLiteral(":pForma"), forma},
                     {QStringLiteral(":pHoje"), hoje},
                     {QStringLiteral(":pNsu"), nsu.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nsu)},
                     {QStringLiteral(":pRecebido"), data(l.recebimento)},
                     {QStringLiteral(":pModelo"), l.modelo},
                     {QStringLiteral(":pValor"), l.valor}},
                    db)
               .toInt()
           > 0;
}

// One answer: its documents and its NSU (only forward) in one transaction. The CT-e added.
// The documents that could not be read go to `naoLidos` ("NSU n (schema): reason"): the stored NSU
// goes past them.
int gravarResposta(QSqlDatabase db, RIDOzCTe& cte, const TCTeDistribuicaoDFe& d, const QDate& hoje, const QDateTime& agora,
                   QStringList& naoLidos)
{
    // read before the transaction: the reader is the component's
    std::vector<std::pair<CTeListado, QString>> linhas;
    // Keys of the CT-e whose cancellation came in this answer. They are applied after the inserts.
    QStringList cancelados;
    for (const TCTeDistribuicaoDFe::Documento& doc : d.Documentos) {
        // A document the component could not open is noted and skipped; it does not stop the
        // others of the answer.
        if (!doc.Erro.isEmpty()) {
            naoLidos << QStringLiteral("NSU %1 (%2): %3").arg(doc.NSU, doc.schema, doc.Erro);
            continue;
        }
        if (doc.schema.startsWith(QLatin1String("procCTe"))) {
            CTeListado l;
            if (lerCTe(cte, doc.XML, l))
                linhas.emplace_back(l, doc.NSU);
            else
                naoLidos << QStringLiteral("NSU %1 (%2): o CT-e não pôde ser lido").arg(doc.NSU, doc.schema);
        } else if (doc.schema.startsWith(QLatin1String("procEventoCTe")) && textoDaTag(doc.XML, "tpEvento") == QLatin1String("110111")) {
            // 110111 is the cancellation event. Other events and schemas change no row, but the
            // NSU still moves past them.
            cancelados << VIRaUtil::OnlyNumber(textoDaTag(doc.XML, "chCTe"));
        }
    }
    cte.Conhecimentos().Clear();
    int novas = 0;
    funcoes::EmTransacao(
        db,
        [&] {
            // Set again inside the body: should the transaction be run once more, the rows counted
            // in the undone run do not add up.
            novas = 0;
            // one writer of the NSU row at a time: two stations never both insert the first row
            ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.ultimonsu_cte'))"), db);
            // Inserts come before cancellations, so a CT-e and its cancellation in the same answer
            // end as "Cancelada". A cancellation of a key not listed matches no row.
            for (const auto& [l, nsu] : linhas) novas += inserir(db, l, QStringLiteral("Pesquisada"), nsu.left(15), hoje) ? 1 : 0;
            for (const QString& chave : cancelados)
                ExecuteSQL(QStringLiteral("UPDATE manifesto_destinatario_cte SET status_cte = 'Cancelada' WHERE btrim(chave_cte) = :pChave"),
                           {{QStringLiteral(":pChave"), chave}}, db);
            const QString novo = nsuDe15(d.ultNSURetorno);
            const funcoes::Parametros p{{QStringLiteral(":pNsu"), novo},
                                        {QStringLiteral(":pNada"), d.cStat == 137},
                                        {QStringLiteral(":pAgora"), agora}};
            // With 120 stored, an answer of 100 updates nothing and one of 150 moves the row.
            // Equality is let through because an answer of 137 may leave the NSU where it was and
            // its moment must still be kept. Any other answer leaves the earlier moment alone.
            ExecuteSQL(QStringLiteral("UPDATE ultimonsu_cte SET nsu = :pNsu, consulta_sem_novidade = CASE WHEN :pNada THEN "
                                      "CAST(:pAgora AS timestamp) ELSE consulta_sem_novidade END "
                                      "WHERE lpad(btrim(COALESCE(nsu, '')), 15, '0') <= :pNsu"),
                       p, db);
            // Works only while the table is empty, for the first query ever stored; afterwards the
            // update above does the work.
            ExecuteSQL(QStringLiteral("INSERT INTO ultimonsu_cte (nsu, consulta_sem_novidade) SELECT :pNsu, CASE WHEN :pNada THEN "
                                      "CAST(:pAgora AS timestamp) END WHERE NOT EXISTS (SELECT 1 FROM ultimonsu_cte)"),
                       p, db);
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    return novas;
}

// Gives "" when there is no row yet, which nsuDe15 turns into 15 zeros, so the first query starts
// from the beginning.
QString nsuGuardado(QSqlDatabase db)
{
    return ValorSQL(QStringLiteral("SELECT COALESCE(btrim(nsu), '') FROM ultimonsu_cte LIMIT 1"), {}, db).toString();
}

}  // namespace

// These texts are stored in status_manifestacao and compared by ChaveParaDownloadCTe, so a changed
// wording would no longer match the rows already written.
QString TextoEscolhaCTe(EscolhaCTe e)
{
    switch (e) {
    case EscolhaCTe::Ciencia: return QStringLiteral("Ciência da operação");
    case EscolhaCTe::Confirmacao: return QStringLiteral("Confirmação da Operação");
    case EscolhaCTe::Desconhecimento: return QStringLiteral("Desconhecimento da Operação");
    case EscolhaCTe::NaoRealizada: return QStringLiteral("Operação não realizada");
    default: return QStringLiteral("Não Manifestada");
    }
}

ResultadoConsultaCTe ConsultarCTe(QSqlDatabase db, RIDOzCTe& cte, int cUF, const QString& cnpj, const QDate& hoje,
                                  const QDateTime& agora)
{
    ResultadoConsultaCTe res;
    const QVariant ultima = ValorSQL(QStringLiteral("SELECT consulta_sem_novidade FROM ultimonsu_cte LIMIT 1"), {}, db);
    // With no moment stored the query goes on. At 3599 seconds since the last answer of 137 it is
    // refused, at 3600 it is made.
    if (ultima.isValid() && !ultima.isNull() && ultima.toDateTime().isValid() && ultima.toDateTime().secsTo(agora) < 3600)
        throw EManifestacaoCTe(kAguardeUmaHoraCTe);
    QString nsu = nsuDe15(nsuGuardado(db));
    const QString doc = SemCaracteres(cnpj, QStringLiteral("./-")).trimmed();
    TCTeDistribuicaoDFe& d = cte.WebServices().DistribuicaoDFe();
    for (;;) {
        // The request is filled anew on each turn, since the same object also holds the last
        // answer. NSU and chCTe stay empty so that the query goes by ultNSU.
        d.Clear();
        d.cUFAutor = cUF;
        d.CNPJCPF = doc;
        d.ultNSU = nsu;
        d.NSU.clear();
        d.chCTe.clear();
        d.Executar();
        ++res.consultas;
        res.cStat = d.cStat;
        // Nothing of this answer is stored. The message set here keeps the closing text about new
        // CT-e from replacing it.
        if (d.cStat == 656) {
            res.mensagem = QStringLiteral("%1 - %2").arg(d.cStat).arg(d.xMotivo);
            break;
        }
        // Leaves before this answer is stored; the answers before it are already committed, each
        // in its own transaction.
        if (d.cStat != 137 && d.cStat != 138) throw EManifestacaoCTe(QStringLiteral("%1 - %2").arg(d.cStat).arg(d.xMotivo));
        res.novas += gravarResposta(db, cte, d, hoje, agora, res.naoLidos);
        const QString ult = nsuDe15(d.ultNSURetorno);
        // the loop ends on nothing new, when the NSU stays (an answer of events only moves it too),
        // and at the greatest NSU
        if (d.cStat == 137 || ult <= nsu || ult >= nsuDe15(d.maxNSU)) break;
        // Having asked from 100 and received 150 with 200 as the greatest, the next query goes
        // from 150; an answer of 200 would have ended the loop.
        nsu = ult;
    }
    // Read from the table again, not taken from the loop: another station may have stored a
    // greater NSU meanwhile.
    res.ultimoNSU = nsuGuardado(db);
    if (res.mensagem.isEmpty())
        res.mensagem = res.novas > 0 ? QStringLiteral("%1 CT-e novo(s) na lista.").arg(res.novas) : QStringLiteral("Nenhum CT-e novo.");
    // Added to whichever message is there, the one of 656 included, because these documents will
    // not come again.
    if (!res.naoLidos.isEmpty())
        res.mensagem += QStringLiteral("\r\nA SEFAZ entregou documentos que não puderam ser lidos e não entraram na lista "
                                       "(a próxima consulta não os traz de novo):\r\n") +
                        res.naoLidos.join(QStringLiteral("\r\n"));
    return res;
}

QString ImportarXmlCTe(QSqlDatabase db, RIDOzCTe& cte, const QString& arquivo, const QString& cnpj, const QDate& hoje)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw EManifestacaoCTe(kArquivoInvalidoCTe);
    CTeListado l;
    QString destinatario;
    const bool lido = lerCTe(cte, f.readAll(), l, &destinatario);
    // Cleared before the checks, so that a refusal does not leave the imported CT-e loaded in the
    // component. The values needed are already copied into `l`.
    cte.Conhecimentos().Clear();
    if (!lido) throw EManifestacaoCTe(kArquivoInvalidoCTe);
    // Compared by digits alone, so punctuation in the company's CNPJ does not matter. Only the
    // recipient counts: a company that is just the sender is refused.
    if (destinatario != VIRaUtil::OnlyNumber(cnpj)) throw EManifestacaoCTe(kOutraEmpresaCTe);
    bool novo = false;
    funcoes::EmTransacao(
        db, [&] { novo = inserir(db, l, QStringLiteral("XML Importado"), QString(), hoje); }, 5,
        funcoes::Isolamento::LeituraConfirmada);
    // Raised once the transaction is over; false means the key was already listed and nothing was
    // written.
    if (!novo) throw EManifestacaoCTe(kJaNaListaCTe);
    return l.chave;
}

QStringList TransmitirManifestacaoCTe(QSqlDatabase db, RIDOzCTe& cte, int pk, const QString& cnpj, EscolhaCTe escolha,
                                      const QString& justificativa, const QDateTime& agora)
{
    // Every check on the choice and the text comes before anything is read or sent. Lengths are
    // taken without the spaces around, and 15 and 255 characters are both accepted.
    if (escolha == EscolhaCTe::Nenhuma) throw EManifestacaoCTe(kSelecioneOpcaoCTe);
    if (escolha == EscolhaCTe::Ciencia || escolha == EscolhaCTe::Confirmacao) throw EManifestacaoCTe(kSemEventoCTe);
    if (justificativa.trimmed().size() < 15) throw EManifestacaoCTe(kJustificativaManifestacaoCTe);
    if (justificativa.trimmed().size() > 255) throw EManifestacaoCTe(kJustificativaLongaManifestacaoCTe);
    const QString chave =
        ValorSQL(QStringLiteral("SELECT COALESCE(btrim(chave_cte), '') FROM manifesto_destinatario_cte WHERE pk = :pPk"),
                 {{QStringLiteral(":pPk"), pk}}, db)
            .toString();
    // Covers a row deleted since the window was filled as well as a row without a key.
    if (chave.isEmpty()) throw EManifestacaoCTe(QStringLiteral("O CT-e não está mais na lista."));

    // the event of a CT-e not loaded: the company is its author
    cte.Conhecimentos().Clear();
    cte.EventoCTe().Evento.Clear();
    // A reference into the component's own event list, so what is set below is what EnviarEvento
    // sends.
    cte::TInfEvento& e = cte.EventoCTe().Evento.New()->InfEvento;
    e.chCTe = chave;
    e.CNPJ = VIRaUtil::OnlyNumber(cnpj);
    e.dhEvento = TDateTime::fromQDateTime(agora);
    e.nSeqEvento = 1;
    // "Desconhecimento" and "Operação não realizada" send this same event; the difference between
    // them is kept only in status_manifestacao.
    e.tpEvento = tePrestDesacordo;
    e.detEvento.xOBS = justificativa.trimmed();
    try {
        cte.EnviarEvento(pk);
    } catch (const std::exception&) {
        // a refusal with the authority's answer is shown as any answer; without one it is the error
        if (cte.WebServices().EnvEvento().cStat == 0) throw;
    }
    const TCTeEnvEvento& ev = cte.WebServices().EnvEvento();
    const QByteArray& r = ev.XMLRetorno;
    // Invalid when the answer has no registration time; the row then takes the date of `agora`,
    // and the field shown stays empty.
    const QDateTime registro = QDateTime::fromString(textoDaTag(r, "dhRegEvento"), Qt::ISODate);
    // Only these two codes mean the event was registered. With any other the tables stay as they
    // are, and the answer's fields are returned for display.
    if (ev.cStat == 135 || ev.cStat == 136) {
        // Trimmed and cut once, so that the update and the check that looks for it use the same
        // text.
        const QString protocolo = ev.nProt.trimmed().left(15);
        // Its commit's answer lost, the event is found recorded by its protocol and told done; with
        // the connection not made again it is never told as a failure to send again.
        try {
            funcoes::EmTransacaoConferida(db, [&] {
                ExecuteSQL(QStringLiteral("UPDATE manifesto_destinatario_cte SET protocolo = :pProt, data_evento = :pData, sequencia = :pSeq, "
                                          "status_manifestacao = :pManif WHERE pk = :pPk"),
                           {{QStringLiteral(":pProt"), protocolo},
                            {QStringLiteral(":pData"), data(registro.isValid() ? registro.date() : agora.date())},
                            {QStringLiteral(":pSeq"), textoDaTag(r, "nSeqEvento").toInt()},
                            {QStringLiteral(":pManif"), TextoEscolhaCTe(escolha)},
                            {QStringLiteral(":pPk"), pk}},
                           db);
                // an event sent again is answered as the one registered (its protocol): one history row
                ExecuteSQL(QStringLiteral("INSERT INTO eventos_manifesto_destinatario_cte (chave_cte, data_evento, protocolo, sequencia, "
                                          "status_manifestacao) SELECT m.chave_cte, m.data_evento, m.protocolo, m.sequencia, "
                                          "m.status_manifestacao FROM manifesto_destinatario_cte m WHERE m.pk = :pPk AND NOT EXISTS "
                                          "(SELECT 1 FROM eventos_manifesto_destinatario_cte e WHERE e.chave_cte = m.chave_cte "
                                          "AND e.protocolo = m.protocolo AND e.sequencia = m.sequencia)"),
                           {{QStringLiteral(":pPk"), pk}}, db);
            }, [&] {
                // Looks for both writes, the row's protocol and the history row. An empty protocol
                // proves nothing, since rows are inserted with an empty one, so it never counts as
                // recorded.
                return !protocolo.isEmpty() &&
                       ValorSQL(QStringLiteral("SELECT 1 FROM manifesto_destinatario_cte m WHERE m.pk = :pPk AND btrim(m.protocolo) = "
                                               ":pProt AND EXISTS (SELECT 1 FROM eventos_manifesto_destinatario_cte e WHERE "
                                               "e.chave_cte = m.chave_cte AND e.protocolo = m.protocolo)"),
                                {{QStringLiteral(":pPk"), pk}, {QStringLiteral(":pProt"), protocolo}}, db)
                           .isValid();
            });
        } catch (const funcoes::EDesfechoIncerto& x) {
            throw EManifestacaoCTe(funcoes::MensagemDesfechoIncerto(
                                       {QStringLiteral("a manifestação do CT-e era gravada"), QStringLiteral("ela foi gravada"),
                                        QStringLiteral("a manifestação do CT-e na lista"), QStringLiteral("manifestar de novo"),
                                        QStringLiteral("A SEFAZ registrou o evento (protocolo %1).").arg(protocolo)}) +
                                   u'\r' + funcoes::MensagemErroUsuario(x));
        }
        // Reached only when the row and its history are known to be recorded. After an uncertain
        // outcome the throw above leaves first, and the journal entry is not closed here.
        if (!ev.Id.isEmpty()) cte.DiarioEventos().Fechar(VIRaUtil::OnlyNumber(ev.Id));
    }
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("<infEvento[^>]*Id=\"([^\"]*)\"")).match(QString::fromUtf8(r));
    // The code, the reason and the protocol come from the component, the other fields from the
    // returned XML. A field absent from the answer keeps its label with nothing after it.
    return {QStringLiteral("Id: ") + (id.hasMatch() ? id.captured(1) : QString()),
            QStringLiteral("tpAmb: ") + textoDaTag(r, "tpAmb"),
            QStringLiteral("verAplic: ") + textoDaTag(r, "verAplic"),
            QStringLiteral("cOrgao: ") + textoDaTag(r, "cOrgao"),
            QStringLiteral("cStat: ") + QString::number(ev.cStat),
            QStringLiteral("xMotivo: ") + ev.xMotivo,
            QStringLiteral("chCTe: ") + textoDaTag(r, "chCTe"),
            QStringLiteral("tpEvento: ") + textoDaTag(r, "tpEvento"),
            QStringLiteral("xEvento: ") + textoDaTag(r, "xEvento"),
            QStringLiteral("nSeqEvento: ") + textoDaTag(r, "nSeqEvento"),
            QStringLiteral("CNPJDest: ") + textoDaTag(r, "CNPJDest"),
            QStringLiteral("emailDest: ") + textoDaTag(r, "emailDest"),
            QStringLiteral("dhRegEvento: ") + (registro.isValid() ? registro.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()),
            QStringLiteral("nProt: ") + ev.nProt};
}

QString ChaveParaDownloadCTe(QSqlDatabase db, int pk)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT status_manifestacao, chave_cte FROM manifesto_destinatario_cte WHERE pk = :pPk"),
                     {{QStringLiteral(":pPk"), pk}});
    // A missing row gives an empty situation and is refused below, so the key is read only from a
    // row that was found.
    const QString situacao = q.next() ? q.value(0).toString().trimmed() : QString();
    if (situacao != TextoEscolhaCTe(EscolhaCTe::Ciencia) && situacao != TextoEscolhaCTe(EscolhaCTe::Confirmacao))
        throw EManifestacaoCTe(kDownloadSemManifestacaoCTe);
    return q.value(1).toString().trimmed();
}

void BaixarXmlCTe(RIDOzCTe& cte, int cUF, const QString& cnpj, const QString& chave, const QString& pasta)
{
    // The folder and the month setting must be in place before the query. They are not put back
    // afterwards, so they stay on the component passed in.
    cte.Configuracoes().Arquivos().SetPathSalvar(pasta);
    cte.Configuracoes().Arquivos().SetSepararPorMes(false);
    cte.DistribuicaoDFePorChaveCTe(cUF, cnpj, chave);
}

}  // namespace transportdesk
