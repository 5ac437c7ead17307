/*
 * Keeps the list of electronic invoices addressed to the company, sends the company's statement
 * about each to the tax authority, and downloads or imports their XML. Consultar follows the
 * authority's numbering (NSU), storing every answer together with its position before it asks for
 * the next. Transmitir sends one event and records it in the list row and in the history, and
 * Baixar decides by the status text kept in that row. The nfe component is shared state: requests,
 * answers, loaded notes and folder settings live in it, so an answer must be read before the next
 * request of its kind. Refusals meant for the user leave as EManifestacao.
 */
#include "products/manifestacao/manifestacao.h"

#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/servicosdfe.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/pg/pgdireto.h"
#include "platform/virautil.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/gravador_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Manifestacao {

const QString kSelecioneOpcao = QStringLiteral("Selecione uma opção de Manifestação");
const QString kJustificativaCurta = QStringLiteral("A Justificativa deve terino iminimo 15 Caracteres");
const QString kSucesso = QStringLiteral("Manifestação Efetuada Com Sucesso!");
const QString kDownloadSemCiencia = QStringLiteral(
    "Para Realizar o Download do XML, você precisa Manifestar Ciencia, ou Confirmar a nota!");
const QString kAguardeUmaHora = QStringLiteral(
    "A última consulta não trouxe documentos novos. A próxima só pode ser feita uma hora depois dela.");

namespace {

using pgdireto::Valor;

// Pads with zeros to fifteen characters so that comparing texts orders them as numbers: "99" sorts
// after "100", but padded to equal length it sorts before. An empty value becomes fifteen zeros,
// and a longer one is not cut.
QString nsu15(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("000000000000000") : t.rightJustified(15, u'0');
}

// A zero TDateTime stands for no date and goes as NULL. Otherwise only the day is kept, because
// the columns are cast to date.
Valor dataManif(const TDateTime& d) { return d.msecs() == 0 ? std::nullopt : Valor(d.toQDate().toString(Qt::ISODate)); }

QString situacaoManif(TSituacaoDFe s)
{
    switch (s) {
    case snAutorizado: return QStringLiteral("Autorizada");
    case snDenegado: return QStringLiteral("Denegada");
    case snCancelado: return QStringLiteral("Cancelada");
    default: return QStringLiteral(" ");
    }
}

// The reverse of eventoDaEscolha for the four recipient events. Any other type, a cancellation
// among them, counts as no statement.
Escolha escolhaDoEvento(TpcnTpEvento t)
{
    switch (t) {
    case teManifDestCiencia: return Escolha::Ciencia;
    case teManifDestConfirmacao: return Escolha::Confirmacao;
    case teManifDestDesconhecimento: return Escolha::Desconhecimento;
    case teManifDestOperNaoRealizada: return Escolha::NaoRealizada;
    default: return Escolha::Nenhuma;
    }
}

// The list row of one item of an answer; false for an item that lists nothing.
bool linhaDoItem(const TdocZipCollectionItem& it, QString& chave, std::vector<Valor>& v, const QString& ultNSU,
                 const QDate& hoje)
{
    // Two kinds of item give a row: a note, whether summary or full, and the cancellation event of
    // a note. `chave` and `v` are outputs that may be half filled when the result is false, so the
    // caller must use them only on true.
    const TresDFe& r = it.resDFe;
    const TresEvento& e = it.resEvento;
    TDateTime emissao;
    Escolha status = escolhaDoEvento(e.tpEvento);
    if (it.schema == schresNFe || it.schema == schprocNFe) {
        chave = r.chDFe;
        emissao = r.dhEmi;
    } else if (it.schema == schresEvento && e.tpEvento == teCancelamento) {
        // A cancellation brings no note summary, so the key and date come from the event. Type and
        // situation stay empty further down because r.chDFe is empty.
        chave = e.chDFe;
        emissao = e.dhEvento;
        status = Escolha::Nenhuma;
    } else {
        return false;
    }
    chave = chave.trimmed();
    // An NF-e access key has 44 digits; with any other length the slices below would cut out a
    // wrong series and number.
    if (chave.size() != 44) return false;
    const QString cnpj = r.CNPJCPF.isEmpty() ? e.CNPJCPF : r.CNPJCPF;
    // The order is that of $1 to $14 in the INSERT of gravarResposta, and the two must change
    // together. Series and number are cut from the key, so a cancellation has them too: the slice
    // "000000123" becomes 123, while the series keeps its leading zeros. The left() calls limit
    // the texts before they reach the table.
    v = {chave,
         chave.mid(22, 3),
         QString::number(chave.mid(25, 9).toInt()),
         cnpj.left(18),
         r.xNome.left(100),
         r.IE.left(15),
         dataManif(emissao),
         r.chDFe.isEmpty() ? QString() : QString(r.tpNF == tnEntrada ? QStringLiteral("E") : QStringLiteral("S")),
         r.vNF.toString(2),
         r.chDFe.isEmpty() ? QString() : situacaoManif(r.cSitDFe),
         TextoEscolha(status),
         ultNSU,
         dataManif(r.dhRecbto),
         hoje.toString(Qt::ISODate)};
    return true;
}

// One answer into the list and the stored NSU, in one transaction: a key listed before is never
// listed again, and the NSU only moves forward.
int gravarResposta(QSqlDatabase db, const TRetDistDFeInt& r, const QDate& hoje, const QDateTime& agora)
{
    int novas = 0;
    funcoes::EmTransacao(db, [&] {
        // Reset inside the body, so a repeated run does not count the same rows twice.
        novas = 0;
        // One writer of the NSU row at a time: two stations never both insert the first row.
        pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.ultimonsu'))"));
        // Only an answer with status 138 has its documents listed. The NSU below is handled for
        // every status.
        if (r.cStat == 138)
            for (int i = 0; i < r.docZip().Count(); ++i) {
                QString chave;
                std::vector<Valor> v;
                if (!linhaDoItem(r.docZip()[i], chave, v, r.ultNSU, hoje)) continue;
                // WHERE NOT EXISTS skips keys already listed, and ON CONFLICT covers a key that
                // another writer, such as ImportarXml, inserts in between. RETURNING yields a row
                // only for a real insertion, so the count adds 1 or 0.
                const auto ins = pgdireto::Executa(
                    db,
                    QStringLiteral(
                        "INSERT INTO manifesto_destinatario (chave_nfe, serie, numero, cpf_cnpj, razao_social, ie, "
                        "emissao, tipo_operacao, total_nota, status_nfe, status_manifestacao, nsu, data_evento, "
                        "protocolo, forma_inclusao, modelo, data_inclusao) SELECT $1::text, $2, $3::integer, $4, $5, $6, "
                        "$7::date, $8, $9::numeric, $10, $11, $12, $13::date, '', 'Pesquisada', '55', $14::date "
                        "WHERE NOT EXISTS (SELECT 1 FROM manifesto_destinatario WHERE chave_nfe = $1::text) ON CONFLICT DO "
                        "NOTHING RETURNING pk"),
                    v);
                novas += static_cast<int>(ins.linhas.size());
            }
        const QString novo = nsu15(r.ultNSU);
        // An answer older than the stored position changes nothing: with 120 stored, an answer of
        // 100 leaves both columns alone. Equality must pass, because an answer with nothing new
        // repeats the position and still has to store its time. Only status 137 writes that time;
        // the others keep the earlier one.
        pgdireto::Executa(
            db,
            QStringLiteral("UPDATE ultimonsu SET nsu = $1::text, consulta_sem_novidade = CASE WHEN $2::boolean THEN $3::timestamp "
                           "ELSE consulta_sem_novidade END WHERE lpad(btrim(COALESCE(nsu, '')), 15, '0') <= $1::text"),
            {novo, r.cStat == 137 ? QStringLiteral("true") : QStringLiteral("false"),
             agora.toString(Qt::ISODate)});
        // Creates the single row on the first query. When the UPDATE skipped an older answer, the
        // row exists and this inserts nothing. Without an ELSE, the time is NULL unless the status
        // is 137.
        pgdireto::Executa(db,
                          QStringLiteral("INSERT INTO ultimonsu (nsu, consulta_sem_novidade) SELECT $1::text, CASE WHEN $2::boolean "
                                         "THEN $3::timestamp END WHERE NOT EXISTS (SELECT 1 FROM ultimonsu)"),
                          {novo, r.cStat == 137 ? QStringLiteral("true") : QStringLiteral("false"),
                           agora.toString(Qt::ISODate)});
    });
    return novas;
}

// The default serves NaoRealizada but would also take Nenhuma, so callers must refuse Nenhuma
// first, as Transmitir does.
TpcnTpEvento eventoDaEscolha(Escolha e)
{
    switch (e) {
    case Escolha::Ciencia: return teManifDestCiencia;
    case Escolha::Confirmacao: return teManifDestConfirmacao;
    case Escolha::Desconhecimento: return teManifDestDesconhecimento;
    default: return teManifDestOperNaoRealizada;
    }
}

// Throws when the row is gone, so callers can use the key without testing for a missing note. The
// status is written only when a pointer is given.
QString chaveDaLinha(QSqlDatabase db, int pk, QString* status = nullptr)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT btrim(chave_nfe), status_manifestacao FROM manifesto_destinatario WHERE pk = $1::integer"),
        {QString::number(pk)});
    if (r.vazio()) throw EManifestacao(QStringLiteral("A nota não está mais na lista."));
    if (status) *status = r.linhas[0][1].value_or(QString());
    return r.linhas[0][0].value_or(QString());
}

// The registered event of the note of that type and sequence, by the note's consultation; none
// when the consultation fails or does not list it.
const TRetInfEvento* eventoRegistrado(RIDOzNFe& nfe, const QString& chave, TpcnTpEvento tipo, int seq)
{
    // The pointer returned leads into the consultation's answer held by `nfe`, so it must be read
    // before another consultation is made on the same component.
    try {
        TNFeConsulta& c = nfe.WebServices().Consulta();
        c.SetNFeChave(chave);
        c.Executar();
        for (const auto& proc : c.Retorno().procEventoNFe) {
            if (!proc || proc->InfEvento.tpEvento != tipo || proc->InfEvento.nSeqEvento != seq || proc->retEvento.Count() == 0)
                continue;
            const TRetInfEvento& r = proc->retEvento[0].RetInfEvento;
            // Statuses 135 and 136 are taken as registered. An event without a protocol is passed
            // over, since Transmitir recognises a recorded event by its protocol.
            if ((r.cStat == 135 || r.cStat == 136) && !r.nProt.trimmed().isEmpty()) return &r;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace

// These texts are also data: they are stored in status_manifestacao, and Baixar compares that
// column with them. Changing one would leave the rows already stored unrecognised.
QString TextoEscolha(Escolha e)
{
    switch (e) {
    case Escolha::Ciencia: return QStringLiteral("Ciência da operação");
    case Escolha::Confirmacao: return QStringLiteral("Confirmação da Operação");
    case Escolha::Desconhecimento: return QStringLiteral("Desconhecimento da Operação");
    case Escolha::NaoRealizada: return QStringLiteral("Operação não realizada");
    default: return QStringLiteral("Não Manifestada");
    }
}

int OrgaoEvento(const QString&) { return 91; }

ResultadoConsulta Consultar(QSqlDatabase db, RIDOzNFe& nfe, int cUF, const QString& cnpj, const QDate& hoje,
                            const QDateTime& agora)
{
    ResultadoConsulta res;
    const auto l = pgdireto::Executa(db, QStringLiteral("SELECT nsu, consulta_sem_novidade FROM ultimonsu LIMIT 1"));
    QString nsu = l.vazio() ? QString() : l.linhas[0][0].value_or(QString());
    // Checked before anything is sent. After an empty answer at 14:00, a call at 14:59 is refused
    // and one at 15:00 goes through, since 3600 seconds is not below the limit. A NULL time, or
    // one that cannot be parsed, does not block.
    if (!l.vazio() && l.linhas[0][1]) {
        const QDateTime ultima = QDateTime::fromString(*l.linhas[0][1], Qt::ISODate);
        if (ultima.isValid() && ultima.secsTo(agora) < 3600) throw EManifestacao(kAguardeUmaHora);
    }
    const QString doc = QString(cnpj).remove(u'.').remove(u'/').remove(u'-');
    // Each turn asks from the last position, stores the answer and then decides whether to go on.
    // With a maximum of 120 and answers ending at 50, 100 and 120, it makes three requests and
    // stops because the last one reached the maximum.
    for (;;) {
        nfe.DistribuicaoDFePorUltNSU(cUF, doc, nsu15(nsu));
        const TRetDistDFeInt& r = nfe.WebServices().DistribuicaoDFe().retDistDFeInt();
        ++res.consultas;
        // Stored before the next request, so a failure further on loses none of the answers
        // already received and the next call resumes from there.
        res.novas += gravarResposta(db, r, hoje, agora);
        // Items the component could not read are reported with their NSU, because the stored
        // position moves past them and later queries start after it.
        for (int i = 0; i < r.docZip().Count(); ++i)
            if (const auto& item = r.docZip()[i]; !item.Erro.isEmpty())
                res.naoLidos << QStringLiteral("NSU %1 (%2): %3").arg(item.NSU, item.schemaTexto, item.Erro);
        if (r.cStat != 138) break;
        // an answer that does not move past the NSU asked (one meant for an earlier request) would be
        // asked again without end, and the authority refuses the company's queries for an hour after
        if (!(nsu15(r.ultNSU) > nsu15(nsu))) break;
        nsu = r.ultNSU;
        if (!(nsu15(r.maxNSU) > nsu15(r.ultNSU))) break;
    }
    // Read back from the table and not taken from the last answer, as the stored position may be
    // ahead of it when another station has gone further.
    const auto f = pgdireto::Executa(db, QStringLiteral("SELECT nsu FROM ultimonsu LIMIT 1"));
    res.ultimoNSU = f.vazio() ? QString() : f.linhas[0][0].value_or(QString());
    return res;
}

QString Transmitir(QSqlDatabase db, RIDOzNFe& nfe, int pk, const QString& cnpj, Escolha escolha,
                   const QString& justificativa, const QDateTime& agora)
{
    // Both checks come before the row is read or the component touched, so a refusal changes
    // nothing. The justification is measured after trimming: fifteen spaces count as zero
    // characters.
    if (escolha == Escolha::Nenhuma) throw EManifestacao(kSelecioneOpcao);
    if (escolha == Escolha::NaoRealizada && justificativa.trimmed().size() < 15) throw EManifestacao(kJustificativaCurta);
    const QString chave = chaveDaLinha(db, pk);
    // The event list belongs to the component. An event left by an earlier call would go out with
    // this one, and the fallback below reads the event at index 0.
    nfe.EventoNFe().Evento.Clear();
    TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
    e.chNFe = chave;
    e.CNPJ = QString(cnpj).remove(u'.').remove(u'/').remove(u'-');
    e.dhEvento = TDateTime::fromQDateTime(agora);
    e.SetcOrgao(OrgaoEvento(chave));
    e.tpEvento = eventoDaEscolha(escolha);
    // The sequence is fixed at 1, and eventoRegistrado searches for that same number together with
    // the type.
    e.nSeqEvento = 1;
    if (escolha == Escolha::NaoRealizada) e.detEvento.xJust = justificativa.trimmed();
    // an earlier send's answer is never read as this one's
    nfe.WebServices().EnvEvento().Clear();
    const TRetInfEvento* resposta = nullptr;
    try {
        nfe.EnviarEvento(pk);
    } catch (const std::exception&) {
        // Its answer lost, or this station's earlier send found registered by another station's
        // request: the event the authority holds is the company's, taken as done.
        resposta = eventoRegistrado(nfe, chave, e.tpEvento, e.nSeqEvento);
        // Rethrows the failure of the send itself, since an error of the consultation was already
        // swallowed inside eventoRegistrado.
        if (!resposta) throw;
    }
    // The answer has three possible sources, in this order: the event found after a failed send,
    // the first one returned by the send, or, when the send returned none, the one kept in the
    // component's own event.
    const auto& ret = nfe.WebServices().EnvEvento().EventoRetorno();
    // An event sent before whose answer was lost is not sent again: the component takes the one the
    // authority registered, and that answer is the event's own.
    if (!resposta)
        resposta = ret.retEvento.Count() > 0 ? &ret.retEvento[0].RetInfEvento : &nfe.EventoNFe().Evento[0].RetInfEvento;
    if (resposta->cStat == 0) throw EManifestacao(QStringLiteral("A autoridade não devolveu o evento."));
    // A duplicate: the authority holds this event already (sent by another station, or before an
    // answer that never came). The registered one is taken from the note's consultation and recorded
    // as done; without it the answer stands as it came.
    if (resposta->cStat == 573) {
        if (const TRetInfEvento* r = eventoRegistrado(nfe, chave, e.tpEvento, e.nSeqEvento)) resposta = r;
    }
    const TRetInfEvento& a = *resposta;
    // Any other status writes nothing to the database; the text built at the end still shows the
    // authority's code and reason to the user.
    if (a.cStat == 135 || a.cStat == 136) {
        // Cut once here, and the same value is stored, searched in the history and used to confirm
        // the commit. Cutting it in only one of those places would make a longer protocol never
        // match.
        const QString protocolo = a.nProt.left(15);
        // Its commit's answer lost, the event is found recorded by its protocol and told done: told
        // failed, the clerk would send it to the authority again.
        try {
            // The order matters: the UPDATE puts the event in the list row, and the INSERT copies
            // that row into the history. If the UPDATE is skipped because the protocol is already
            // in the history, the row still holds a later event whose protocol is there too, so
            // nothing is copied twice. An empty protocol identifies nothing and is left out of
            // both tests.
            funcoes::EmTransacaoConferida(db, [&] {
                // an event already in the note's history (taken again) never sets back a later one
                pgdireto::Executa(
                    db,
                    QStringLiteral("UPDATE manifesto_destinatario m SET protocolo = $2, data_evento = $3::date, sequencia = "
                                   "$4::integer, status_manifestacao = $5 WHERE pk = $1::integer AND NOT EXISTS (SELECT 1 "
                                   "FROM eventos_manifesto_destinatario e WHERE e.chave_nfe = m.chave_nfe AND e.protocolo = "
                                   "$2 AND $2 <> '')"),
                    {QString::number(pk), protocolo, dataManif(a.dhRegEvento), QString::number(a.nSeqEvento),
                     TextoEscolha(escolha)});
                // the same registered event taken again (its protocol): one history row
                pgdireto::Executa(db,
                                  QStringLiteral("INSERT INTO eventos_manifesto_destinatario (chave_nfe, data_evento, "
                                                 "protocolo, sequencia, status_manifestacao) SELECT chave_nfe, data_evento, "
                                                 "protocolo, sequencia, status_manifestacao FROM manifesto_destinatario m "
                                                 "WHERE pk = $1::integer AND NOT EXISTS (SELECT 1 FROM "
                                                 "eventos_manifesto_destinatario e WHERE e.chave_nfe = m.chave_nfe AND "
                                                 "e.protocolo = m.protocolo AND btrim(m.protocolo) <> '')"),
                                  {QString::number(pk)});
            }, [&] {
                // The history row is proof enough, since it commits together with the list row.
                // Without a protocol the event cannot be told from another, so the answer is no.
                return !protocolo.isEmpty() &&
                       !pgdireto::Executa(db,
                                          QStringLiteral("SELECT 1 FROM manifesto_destinatario m WHERE m.pk = $1::integer AND "
                                                         "EXISTS (SELECT 1 FROM eventos_manifesto_destinatario e WHERE "
                                                         "e.chave_nfe = m.chave_nfe AND e.protocolo = $2)"),
                                          {QString::number(pk), protocolo})
                            .vazio();
            });
        } catch (const std::exception& ex) {
            // A failure whose outcome is known goes on as it came. Only an uncertain one is
            // reworded, with the protocol, so the user knows the event exists at the authority.
            if (!funcoes::DesfechoIncerto(ex)) throw;
            // registered at the authority: never told as a failure to send again
            throw EManifestacao(funcoes::MensagemFalhaGravacao(
                ex, {},
                {QStringLiteral("a manifestação da nota era gravada"), QStringLiteral("ela foi gravada"),
                 QStringLiteral("a manifestação da nota na lista"), QStringLiteral("manifestar de novo"),
                 QStringLiteral("A SEFAZ registrou o evento (protocolo %1).").arg(protocolo)}));
        }
    }
    // The fields come from the answer finally chosen, so a duplicate shows the registered event's
    // data. Only tpEvento is taken from the event that was sent.
    const QStringList linhas{
        QStringLiteral("Id: ") + a.Id,
        QStringLiteral("tpAmb: ") + QString::number(static_cast<int>(a.tpAmb)),
        QStringLiteral("verAplic: ") + a.verAplic,
        QStringLiteral("cOrgao: ") + QString::number(a.cOrgao),
        QStringLiteral("cStat: ") + QString::number(a.cStat),
        QStringLiteral("xMotivo: ") + a.xMotivo,
        QStringLiteral("chNFe: ") + a.chNFe,
        QStringLiteral("tpEvento: ") + e.TipoEvento(),
        QStringLiteral("xEvento: ") + a.xEvento,
        QStringLiteral("nSeqEvento: ") + QString::number(a.nSeqEvento),
        QStringLiteral("CNPJDest: ") + a.CNPJDest,
        QStringLiteral("emailDest: ") + a.emailDest,
        QStringLiteral("dhRegEvento: ") + a.dhRegEvento.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        QStringLiteral("nProt: ") + a.nProt,
    };
    return linhas.join(u'\r');
}

QString Baixar(QSqlDatabase db, RIDOzNFe& nfe, int pk, int cUF, const QString& cnpj, const QString& pasta)
{
    QString status;
    const QString chave = chaveDaLinha(db, pk, &status);
    // Decided from the stored status alone, so a note without one of the two statements costs no
    // request to the authority.
    if (status != TextoEscolha(Escolha::Ciencia) && status != TextoEscolha(Escolha::Confirmacao))
        throw EManifestacao(kDownloadSemCiencia);
    return BaixarChave(nfe, cUF, cnpj, chave, pasta);
}

QString BaixarChave(RIDOzNFe& nfe, int cUF, const QString& cnpj, const QString& chave, const QString& pasta)
{
    auto& arq = nfe.Configuracoes().Arquivos();
    // The component's folder settings are borrowed for this one download and put back on both ways
    // out, after a success and in the catch. Any new exit from the function must restore them too,
    // or later downloads would land in `pasta`.
    const QString antes = arq.DownloadDFe.PathDownload;
    const bool porMes = arq.SepararPorMes();
    arq.DownloadDFe.PathDownload = pasta;
    arq.SetSepararPorMes(false);
    QString nome;
    try {
        nfe.DistribuicaoDFePorChaveNFe(cUF, QString(cnpj).remove(u'.').remove(u'/').remove(u'-'), chave.trimmed());
        const TRetDistDFeInt& r = nfe.WebServices().DistribuicaoDFe().retDistDFeInt();
        // Both keys are reduced to digits before comparing, so spaces or punctuation in the one
        // given do not make the right note look like another.
        const QString pedida = VIRaUtil::OnlyNumber(chave);
        QStringList outras;
        bool soResumo = false;
        // Stops at the first document accepted, as `nome` is filled only for the full XML of the
        // note asked for.
        for (int i = 0; i < r.docZip().Count() && nome.isEmpty(); ++i) {
            const auto& item = r.docZip()[i];
            if (item.NomeArq.isEmpty() || item.XML.isEmpty()) continue;
            // another note's document (an answer meant for another request) is not the one asked:
            // handed on, it would be imported in its place
            if (const QString dela = VIRaUtil::OnlyNumber(item.resDFe.chDFe); dela != pedida) {
                // Kept for the error text, which names the other notes if the one asked for never
                // turns up.
                outras << (dela.isEmpty() ? QStringLiteral("documento sem chave") : dela);
                continue;
            }
            // the note's summary is not its XML: handed on, it could never be imported
            if (item.schema != schprocNFe) {
                soResumo = soResumo || item.schema == schresNFe;
                continue;
            }
            // An absolute name is used as it is, and a relative one is placed under `pasta`. A
            // file already at that path is returned without being written again.
            nome = QFileInfo(item.NomeArq).isAbsolute() ? item.NomeArq : QDir(pasta).filePath(item.NomeArq);
            // the component keeps its files only when set to save them: the note is wanted here
            // written aside and put in place only when whole: a half file (a full disk) left under the
            // note's name would be handed on as the note at the next download. Unbuffered, a write the
            // disk cut short shows in its count (a buffered one is cut at the flush, unsaid)
            if (!QFileInfo::exists(nome)) {
                QDir().mkpath(QFileInfo(nome).path());
                const QByteArray xml = item.XML.toUtf8();
                const QString aoLado = funcoes::ArquivoAoLadoXLSX(nome);
                QFile f(aoLado);
                // write() gives the number of bytes written or -1, so comparing with the full size
                // catches a short write as well as an error.
                bool inteiro = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(xml) == xml.size();
                f.close();
                // The size is checked again on disk after closing, and only then is the file moved
                // to its final name. Because && stops at the first false, an incomplete file is
                // never put in place.
                inteiro = inteiro && f.error() == QFileDevice::NoError && QFileInfo(aoLado).size() == xml.size() &&
                          funcoes::PorNoLugarXLSX(aoLado, nome);
                if (!inteiro) {
                    // The side file is removed before the error is raised, so a failed attempt
                    // leaves no partial copy under that name.
                    QFile::remove(aoLado);
                    throw EManifestacao(QStringLiteral("Não foi possível gravar o XML da nota em %1. Verifique se há espaço "
                                                       "livre no disco e permissão de gravação na pasta, e faça o download "
                                                       "de novo.")
                                            .arg(nome));
                }
            }
        }
        // The reasons go from the most useful to the most general: a summary tells the user which
        // statement to send, then come the other notes received, and last the authority's own
        // status and reason.
        if (nome.isEmpty() && soResumo)
            throw EManifestacao(QStringLiteral("A nota %1 não foi baixada: a SEFAZ devolveu só o resumo dela, não o XML "
                                               "completo. Manifeste Ciência da Operação (ou Confirmação) e faça o "
                                               "download de novo.")
                                    .arg(chave.trimmed()));
        if (nome.isEmpty() && !outras.isEmpty())
            throw EManifestacao(QStringLiteral("A nota %1 não foi baixada: a resposta da SEFAZ traz outra nota (%2).")
                                    .arg(chave.trimmed(), outras.join(QStringLiteral(", "))));
        if (nome.isEmpty())
            throw EManifestacao(QStringLiteral("A nota %1 não foi baixada: %2 - %3").arg(chave.trimmed()).arg(r.cStat).arg(r.xMotivo));
    } catch (...) {
        arq.DownloadDFe.PathDownload = antes;
        arq.SetSepararPorMes(porMes);
        throw;
    }
    arq.DownloadDFe.PathDownload = antes;
    arq.SetSepararPorMes(porMes);
    return nome;
}

const QString kJaNaLista = QStringLiteral("Esta nota já consta na Lista, Selecione-a e Manifeste-se sobre ela");

QString ImportarXml(QSqlDatabase db, RIDOzNFe& nfe, const QString& arquivo, const QDate& hoje,
                    const std::function<void(NotaFiscal&)>& conferir)
{
    TNotasFiscais& notas = nfe.NotasFiscais();
    // Cleared first so that index 0 below is the first note of this file and not one left by
    // earlier work in the component.
    notas.Clear();
    const QString invalido = QStringLiteral("O arquivo selecionado é inválido. Verifique!!!");
    try {
        if (!notas.LoadFromFile(arquivo) || notas.Count() == 0) throw EManifestacao(invalido);
    } catch (const EManifestacao&) {
        // Passed on as it is; the handler below is for load errors, whose detail it adds to the
        // same sentence.
        throw;
    } catch (const Exception& e) {
        throw EManifestacao(invalido + QStringLiteral("\r\n") + e.Message());
    }
    NotaFiscal& n = notas[0];
    // Called before the fields are read and the row inserted: an exception thrown by it keeps the
    // note off the list, and a change it makes to the note is what gets stored.
    if (conferir) conferir(n);
    const TNFe& f = n.NFe();
    const QString chave = n.NumID();
    try {
        // The columns nsu, protocolo and data_evento are not set, as a file comes neither from the
        // authority's numbering nor from an event. The status starts as not stated, so Baixar
        // refuses the note until it has been stated.
        const auto r = pgdireto::Executa(
            db,
            QStringLiteral("INSERT INTO manifesto_destinatario (chave_nfe, serie, numero, cpf_cnpj, razao_social, ie, "
                           "emissao, tipo_operacao, total_nota, status_nfe, status_manifestacao, forma_inclusao, modelo, "
                           "data_inclusao) SELECT $1::text, $2, $3::integer, $4, $5, $6, $7::date, $8, $9::numeric, $10, "
                           "$11, 'XML Importado', $12, $13::date WHERE NOT EXISTS (SELECT 1 FROM manifesto_destinatario "
                           "WHERE btrim(chave_nfe) = $1::text) RETURNING pk"),
            {chave, QString::number(f.Ide.serie), QString::number(f.Ide.nNF), f.Emit.CNPJCPF.left(18),
             f.Emit.xNome.left(100), f.Emit.IE.left(15), dataManif(f.Ide.dEmi),
             f.Ide.tpNF == tnEntrada ? QStringLiteral("E") : QStringLiteral("S"), f.Total.ICMSTot.vNF.toString(2),
             f.procNFe.xMotivo.left(45), TextoEscolha(Escolha::Nenhuma), QString::number(f.Ide.modelo).left(3),
             hoje.toString(Qt::ISODate)});
        // No key returned means that the NOT EXISTS test found the note already listed.
        if (r.vazio()) throw EManifestacao(kJaNaLista);
    } catch (const EDatabaseError& e) {
        // 23505 is PostgreSQL's unique violation: another station inserted the same key between
        // the test and the insertion, and the user gets the same text as for a note found
        // beforehand.
        if (e.SqlState() == QLatin1String("23505")) throw EManifestacao(kJaNaLista);
        throw;
    }
    return chave;
}

// The period is that of inclusion in the list, not of issue, and BETWEEN takes both end days.
std::vector<NotaManifesto> NotasDoPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT pk, btrim(chave_nfe), emissao, numero, total_nota, cpf_cnpj, razao_social, tipo_operacao, "
                       "status_nfe, status_manifestacao, protocolo, forma_inclusao, data_inclusao FROM "
                       "manifesto_destinatario WHERE data_inclusao BETWEEN $1::date AND $2::date ORDER BY pk"),
        {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
    std::vector<NotaManifesto> notas;
    for (const auto& l : r.linhas) {
        const auto t = [&l](size_t i) { return l[i].value_or(QString()); };
        // The indexes follow the SELECT's columns, and the values fill NotaManifesto in its field
        // order, so a new column must be added in the same position in all three. The two dates
        // and the total keep NULL apart, while the other texts turn it into an empty string.
        notas.push_back({l[0]->toInt(), t(1), l[2], t(3), l[4], t(5), t(6), t(7), t(8), t(9), t(10), t(11), l[12]});
    }
    return notas;
}

std::vector<EventoManifesto> EventosDaChave(QSqlDatabase db, const QString& chave)
{
    // Only the column is trimmed, so `chave` must come without surrounding spaces. The key order
    // returns the events in the order in which they were recorded.
    const auto e = pgdireto::Executa(
        db,
        QStringLiteral("SELECT chave_nfe, data_evento, protocolo, sequencia, status_manifestacao FROM "
                       "eventos_manifesto_destinatario WHERE btrim(chave_nfe) = $1 ORDER BY pk"),
        {chave});
    std::vector<EventoManifesto> eventos;
    for (const auto& l : e.linhas) {
        const auto t = [&l](size_t i) { return l[i].value_or(QString()); };
        eventos.push_back({t(0), l[1], t(2), t(3), t(4)});
    }
    return eventos;
}

}  // namespace Manifestacao
