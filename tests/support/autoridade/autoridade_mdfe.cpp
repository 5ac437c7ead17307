/*
 * Plays the tax authority's MDF-e services in memory: it takes a request as text and builds the
 * answer as text. reconhecer() picks the service from the first characters of the message, and
 * responder() takes the mutex and hands over to that service's method. Manifests enter through
 * receber(), which both receptions share, and the later services read or change the same map of
 * manifests by key. The batch reception also leaves a receipt in a second map, which retRecepcao()
 * looks up, so a receipt query makes sense only after a batch was accepted. A script, when given,
 * forces outcomes such as a rejection, a delay or an answer about another key.
 */
#include "support/autoridade/autoridade_mdfe.h"

#include "support/autoridade/autoridade.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/ssl/dfessl.h"

#include <QDateTime>

namespace qvrtest {

namespace {

// Finds the opening tag only when it has no attributes; an absent or unclosed element gives an
// empty result, the same as an empty element. For tag nRec in "<nRec>43</nRec>", a is 0 and f is
// 8, so mid(6, 2) gives "43".
QByteArray conteudoMDFe(const QByteArray &x, const QByteArray &tag)
{
    const qsizetype a = x.indexOf("<" + tag + ">");
    const qsizetype f = a < 0 ? -1 : x.indexOf("</" + tag + ">", a);
    return f < 0 ? QByteArray() : x.mid(a + tag.size() + 2, f - a - tag.size() - 2);
}

// The first element `tag` of a text, whole; empty when absent.
QByteArray elementoMDFe(const QByteArray &x, const QByteArray &tag)
{
    qsizetype a = -1;
    // The character after the name must be a space or ">", so a search for MDFe passes over longer
    // names that begin the same way, such as "<MDFeX>". A name at the very end of the text reads
    // '\0' and does not match.
    for (qsizetype p = x.indexOf("<" + tag); p >= 0; p = x.indexOf("<" + tag, p + 1)) {
        const char c = p + tag.size() + 1 < x.size() ? x[p + tag.size() + 1] : '\0';
        if (c == ' ' || c == '>') {
            a = p;
            break;
        }
    }
    const QByteArray fecha = "</" + tag + ">";
    const qsizetype f = a < 0 ? -1 : x.indexOf(fecha, a);
    return f < 0 ? QByteArray() : x.mid(a, f + fecha.size() - a);
}

// Shifts UTC by three hours and writes the offset as fixed text, so the result does not depend on
// the time zone of the machine: 12:00:00 UTC becomes 09:00:00-03:00.
QByteArray agoraMDFe()
{
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
}

const QByteArray kRejeicaoEsquema = "Rejeicao: Falha no schema XML do MDF-e";

} // namespace

AutoridadeMDFe::AutoridadeMDFe(QString pastaSchemas) : schemas(std::move(pastaSchemas))
{
    // This one object serves both the schema checks and the signature checks, so the libraries are
    // chosen here, before any request arrives.
    ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
}

// Defined here because the header only forward-declares TDFeSSL, and unique_ptr needs the complete
// type to delete it.
AutoridadeMDFe::~AutoridadeMDFe() = default;

// The match is on the start of the text, so an XML declaration or a blank before the root makes
// the message unknown. The space in "<MDFe " requires an attribute after the name, and the
// distribution entry includes the namespace because other documents use the same root name. On
// false the three outputs are left untouched.
bool AutoridadeMDFe::reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado)
{
    static const struct {
        const char *raiz, *servico, *wsdl, *resultado;
    } servicos[] = {
        {"<consStatServMDFe", "mdfe-status", "MDFeStatusServico", "mdfeStatusServicoMDFResult"},
        {"<enviMDFe", "mdfe-recepcao", "MDFeRecepcao", "mdfeRecepcaoLoteResult"},
        {"<consReciMDFe", "mdfe-retrecepcao", "MDFeRetRecepcao", "mdfeRetRecepcaoResult"},
        {"<MDFe ", "mdfe-recepcao-sinc", "MDFeRecepcaoSinc", "mdfeRecepcaoResult"},
        {"<consSitMDFe", "mdfe-consulta", "MDFeConsulta", "mdfeConsultaMDFResult"},
        {"<eventoMDFe", "mdfe-evento", "MDFeRecepcaoEvento", "mdfeRecepcaoEventoResult"},
        {"<consMDFeNaoEnc", "mdfe-naoenc", "MDFeConsNaoEnc", "mdfeConsNaoEncResult"},
        {"<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\"", "mdfe-distribuicao", "MDFeDistribuicaoDFe",
         "mdfeDistDFeInteresseResult"},
    };
    for (const auto &s : servicos)
        if (msg.startsWith(s.raiz)) {
            servico = s.servico;
            wsdl = s.wsdl;
            resultado = s.resultado;
            return true;
        }
    return false;
}

// Empty means valid; otherwise the error text, cut to 200 bytes. The callers test only whether it
// is empty, and the text does not reach the answers. `xsd` is relative to the schema folder.
QByteArray AutoridadeMDFe::validar(const QByteArray &xml, const char *xsd)
{
    QString msg;
    if (ssl->Validar(AnsiString(xml), schemas + QLatin1Char('/') + QLatin1String(xsd), msg))
        return QByteArray();
    return msg.toUtf8().left(200);
}

// Stays true after a cancellation or a closing, since those set flags and leave cStat at 100. Like
// the other public accessors it takes the mutex itself, which is not recursive, so it must not be
// called from the private service methods.
bool AutoridadeMDFe::autorizada(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = manifestos.find(chave);
    return it != manifestos.end() && it->second.cStat == 100;
}

// Also returns a manifest kept with a scripted rejection, because receber() stores those too.
QByteArray AutoridadeMDFe::recebido(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = manifestos.find(chave);
    return it == manifestos.end() ? QByteArray() : it->second.documento;
}

int AutoridadeMDFe::eventos(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = manifestos.find(chave);
    return it == manifestos.end() ? 0 : static_cast<int>(it->second.procEventos.size());
}

// An unknown key is ignored. The added text counts in eventos() and in the repeated-event check of
// evento(), but does not set the cancelled or closed flag, so the status code given by consulta()
// stays as it was.
void AutoridadeMDFe::acrescentarProcEvento(const QString &chave, const QByteArray &procEvento)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = manifestos.find(chave);
    if (it != manifestos.end())
        it->second.procEventos.append(procEvento);
}

// Built from the stored record each time, so the receipt, the situation query and the distribution
// repeat the number and time given at reception. Texts are inserted without escaping, so a
// scripted xMotivo must already be fit for XML.
QByteArray AutoridadeMDFe::protocolo(const QByteArray &chave, const Manifesto &a)
{
    return "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chMDFe>" + chave
        + "</chMDFe><dhRecbto>" + a.dhRecbto + "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" + a.digVal
        + "</digVal><cStat>" + QByteArray::number(a.cStat) + "</cStat><xMotivo>" + a.xMotivo
        + "</xMotivo></infProt></protMDFe>";
}

// Runs with the mutex held by responder(). The first failing check decides the code, and nothing
// is stored on those paths. `chave` is filled even on a refusal, which recepcao() needs for a
// duplicate.
QByteArray AutoridadeMDFe::receber(const QByteArray &manifesto, const std::string &titular, int &cStat,
                                   QByteArray &xMotivo, const Roteiro *rot, QByteArray &chave)
{
    const qsizetype id = manifesto.indexOf("Id=\"MDFe");
    // The 8 skips the length of Id="MDFe, leaving the 44 characters of the key; a text that ends
    // sooner gives a shorter key, refused below.
    chave = id < 0 ? QByteArray() : manifesto.mid(id + 8, 44);
    QString erroAssinatura;
    const QByteArray emitente = conteudoMDFe(manifesto, "emit");
    const QByteArray cnpj = conteudoMDFe(emitente, "CNPJ");
    if (!validar(manifesto, "mdfe_v3.00.xsd").isEmpty() || chave.size() != 44) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (!ssl->VerificarAssinatura(AnsiString(manifesto), erroAssinatura, QStringLiteral("infMDFe"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (!cnpj.isEmpty() && titular.find(cnpj.toStdString()) == std::string::npos) {
        // The whole CNPJ has to appear somewhere in the certificate's subject. An issuer without a
        // CNPJ, identified by CPF, is not compared.
        cStat = 213;
        xMotivo = "Rejeicao: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital";
    } else if (const auto it = manifestos.find(QString::fromLatin1(chave)); it != manifestos.end()) {
        // A key stored with a scripted rejection also counts as held, so sending it again gives
        // 204.
        cStat = 204;
        xMotivo = "Rejeicao: Duplicidade de MDF-e [nProt:" + it->second.nProt + "]";
    } else if (rot && rot->tipo == Roteiro::Tipo::ConsumoIndevido) {
        // Nothing is stored here, so the same manifest can be accepted on a later try without the
        // script.
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido";
    } else {
        Manifesto a;
        a.digVal = conteudoMDFe(manifesto, "DigestValue");
        a.nProt = QByteArray::number(proximoProtocolo++);
        a.dhRecbto = agoraMDFe();
        a.documento = manifesto;
        a.cnpj = cnpj.isEmpty() ? conteudoMDFe(emitente, "CPF") : cnpj;
        a.xMotivo = "Autorizado o uso do MDF-e";
        // A scripted rejection with cStat 0 is passed over and the manifest is authorised. With
        // another code the manifest is still stored and uses up a protocol number.
        if (rot && rot->tipo == Roteiro::Tipo::Rejeitar && rot->cStat != 0) {
            a.cStat = rot->cStat;
            a.xMotivo = rot->xMotivo.toUtf8();
        }
        manifestos[QString::fromLatin1(chave)] = a;
        cStat = a.cStat;
        xMotivo = a.xMotivo;
        // A non-empty result means the manifest was stored, not that it was authorised: a scripted
        // rejection also returns a protocol, with its code inside.
        return protocolo(chave, a);
    }
    return QByteArray();
}

QByteArray AutoridadeMDFe::responder(const std::string &servico, const QByteArray &msg, const std::string &titular,
                                     int &cStat, const Roteiro *rot)
{
    // One lock covers the whole request, so the private methods may keep iterators into the maps
    // and must not lock again.
    std::lock_guard<std::mutex> g(m);
    if (servico == "mdfe-recepcao")
        return recepcao(msg, titular, cStat, rot);
    if (servico == "mdfe-retrecepcao")
        return retRecepcao(msg, cStat, rot);
    if (servico == "mdfe-recepcao-sinc")
        return sincrona(msg, titular, cStat, rot);
    if (servico == "mdfe-consulta")
        return consulta(msg, cStat, rot);
    if (servico == "mdfe-evento")
        return evento(msg, cStat, rot);
    if (servico == "mdfe-naoenc")
        return naoEncerrados(msg, cStat, rot);
    if (servico == "mdfe-distribuicao")
        return distribuicao(msg, cStat);
    // A service name not matched above is answered as a status query.
    return status(msg, cStat, rot);
}

QByteArray AutoridadeMDFe::status(const QByteArray &msg, int &cStat, const Roteiro *rot)
{
    QByteArray tpAmb = conteudoMDFe(msg, "tpAmb");
    // A missing or unexpected environment becomes 2, so that even the answer to a malformed
    // request carries a usable value.
    if (tpAmb != "1")
        tpAmb = "2";
    QByteArray xMotivo;
    if (!validar(msg, "consStatServMDFe_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (rot && rot->tipo == Roteiro::Tipo::Status) {
        cStat = rot->cStat;
        xMotivo = rot->xMotivo.toUtf8();
    } else {
        cStat = 107;
        xMotivo = "Servico em Operacao";
    }
    return "<retConsStatServMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>" + tpAmb
        + "</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo
        + "</xMotivo><cUF>43</cUF><dhRecbto>" + agoraMDFe() + "</dhRecbto><tMed>1</tMed></retConsStatServMDFe>";
}

QByteArray AutoridadeMDFe::recepcao(const QByteArray &msg, const std::string &titular, int &cStat, const Roteiro *rot)
{
    QByteArray xMotivo, infRec;
    if (!validar(msg, "enviMDFe_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else {
        QByteArray chave;
        QByteArray motivo;
        int c = 0;
        // Only the first MDFe of the batch is taken. Its outcome goes to local variables because a
        // duplicate must not become the status of the batch answer.
        const QByteArray prot = receber(elementoMDFe(msg, "MDFe"), titular, c, motivo, rot, chave);
        if (prot.isEmpty() && c != 204) {
            // Refusals such as 215, 297, 213 or 656 are answered at once, without a receipt.
            cStat = c;
            xMotivo = motivo;
        } else {
            // received: the outcome (or the duplicate) goes out by the receipt
            const QByteArray nRec = QByteArray::number(proximoRecibo++);
            Lote l;
            l.chave = chave;
            // The number of receipt queries still to be answered 105: with 2, the first two get
            // 105 and the third gets the result.
            l.processando = rot && rot->tipo == Roteiro::Tipo::Processando ? rot->vezes : 0;
            lotes[QString::fromLatin1(nRec)] = l;
            // The prefix marks the lot as a duplicate for retRecepcao(), which tests it before
            // using the key.
            if (c == 204)
                lotes[QString::fromLatin1(nRec)].chave = "204:" + chave;
            // A scripted rejection also gets 103; its code appears later, in the protocol that
            // comes with the receipt.
            cStat = 103;
            xMotivo = "Lote recebido com sucesso";
            infRec = "<infRec><nRec>" + nRec + "</nRec><dhRecbto>" + agoraMDFe() + "</dhRecbto><tMed>1</tMed></infRec>";
        }
    }
    return "<retEnviMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>43</cUF>"
        "<verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo
        + "</xMotivo>" + infRec + "</retEnviMDFe>";
}

QByteArray AutoridadeMDFe::retRecepcao(const QByteArray &msg, int &cStat, const Roteiro *rot)
{
    const QByteArray nRec = conteudoMDFe(msg, "nRec");
    QByteArray xMotivo, prot;
    auto it = lotes.find(QString::fromLatin1(nRec));
    if (!validar(msg, "consReciMDFe_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (it == lotes.end()) {
        cStat = 106;
        xMotivo = "Lote nao localizado";
    } else if (it->second.processando > 0 || (rot && rot->tipo == Roteiro::Tipo::Processando && rot->vezes > 0)) {
        // A 105 can come from the lot's own count or from a script on this query; the count goes
        // down only while it is above zero.
        if (it->second.processando > 0)
            --it->second.processando;
        cStat = 105;
        xMotivo = "Lote em processamento";
    } else if (it->second.chave.startsWith("204:")) {
        cStat = 204;
        xMotivo = "Rejeicao: Duplicidade de MDF-e";
    } else {
        // 104 speaks of the lot. The manifest's own result is in the protocol, so a scripted
        // rejection shows 104 outside and its own code inside.
        cStat = 104;
        xMotivo = "Lote processado";
        const auto a = manifestos.find(QString::fromLatin1(it->second.chave));
        if (a != manifestos.end())
            prot = protocolo(it->second.chave, a->second);
    }
    // A receipt number that is not 15 characters long is replaced, to keep the field at its fixed
    // length.
    return "<retConsReciMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><nRec>" + (nRec.size() == 15 ? nRec : QByteArray("000000000000000")) + "</nRec><cStat>"
        + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>43</cUF>" + prot
        + "</retConsReciMDFe>";
}

QByteArray AutoridadeMDFe::sincrona(const QByteArray &msg, const std::string &titular, int &cStat, const Roteiro *rot)
{
    QByteArray xMotivo, chave;
    const QByteArray prot = receber(msg, titular, cStat, xMotivo, rot, chave);
    // The outer status is 100 whenever there is a protocol, while `cStat` returns to the caller
    // with the manifest's own code.
    return "<retMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>43</cUF>"
        "<verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(prot.isEmpty() ? cStat : 100) + "</cStat><xMotivo>"
        + (prot.isEmpty() ? xMotivo : QByteArray("Autorizado o uso do MDF-e")) + "</xMotivo>" + prot + "</retMDFe>";
}

QByteArray AutoridadeMDFe::consulta(const QByteArray &msg, int &cStat, const Roteiro *rot)
{
    const QByteArray chave = conteudoMDFe(msg, "chMDFe");
    QByteArray xMotivo, resto;
    const auto it = manifestos.find(QString::fromLatin1(chave));
    if (!validar(msg, "consSitMDFe_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (rot && rot->tipo == Roteiro::Tipo::ConsumoIndevido) {
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido";
    } else if (it == manifestos.end()) {
        cStat = 217;
        xMotivo = "Rejeicao: MDF-e nao consta na base de dados da SEFAZ";
    } else {
        const Manifesto &a = it->second;
        // evento() refuses to cancel a closed manifest or to close a cancelled one, so the two
        // flags are not set together.
        cStat = a.cancelado ? 101 : a.encerrado ? 132 : a.cStat;
        xMotivo = a.cancelado ? "Cancelamento de MDF-e homologado"
                  : a.encerrado ? "Encerramento de MDF-e homologado"
                                : a.xMotivo;
        // The protocol keeps the code given at reception: a cancelled manifest shows 101 outside
        // and 100 here.
        resto = protocolo(chave, a);
        for (const QByteArray &p : a.procEventos)
            resto += "<procEventoMDFe versao=\"3.00\">" + p + "</procEventoMDFe>";
    }
    // The first two digits of a key are the state code, so the answer follows the key asked; 43
    // stands in when there is none.
    return "<retConsSitMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>"
        + (chave.size() >= 2 ? chave.left(2) : QByteArray("43")) + "</cUF>" + resto + "</retConsSitMDFe>";
}

QByteArray AutoridadeMDFe::evento(const QByteArray &msg, int &cStat, const Roteiro *rot)
{
    const QByteArray chave = conteudoMDFe(msg, "chMDFe");
    const QByteArray tpEvento = conteudoMDFe(msg, "tpEvento");
    const QByteArray nSeq = conteudoMDFe(msg, "nSeqEvento");
    QByteArray xMotivo, depois;
    QString erro;
    const auto it = manifestos.find(QString::fromLatin1(chave));
    if (!validar(msg, "eventoMDFe_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (!ssl->VerificarAssinatura(AnsiString(msg), erro, QStringLiteral("infEvento"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (it == manifestos.end() || it->second.cStat != 100) {
        // A manifest kept with a scripted rejection is treated as unknown here, though consulta()
        // still finds it.
        cStat = 217;
        xMotivo = "Rejeicao: MDF-e nao consta na base de dados da SEFAZ";
    } else if (rot && rot->tipo == Roteiro::Tipo::ConsumoIndevido) {
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido";
    } else {
        bool repetido = false;
        // An event is the same when key, type and sequence agree as text. The kept text has the
        // request before the answer, so the first match of each tag is the request's.
        for (const QByteArray &p : it->second.procEventos)
            if (conteudoMDFe(p, "chMDFe") == chave && conteudoMDFe(p, "tpEvento") == tpEvento && conteudoMDFe(p, "nSeqEvento") == nSeq)
                repetido = true;
        if (repetido) {
            // Tested before the state of the manifest: the same cancellation sent twice gives 631,
            // while another event after a cancellation gives 218.
            cStat = 631;
            xMotivo = "Rejeicao: Duplicidade de evento";
        } else if (it->second.cancelado || (it->second.encerrado && tpEvento != "110112")) {
            // Closing is let through on a closed manifest: 110112 with sequence 2 after sequence 1
            // is registered, while other types get 609.
            cStat = it->second.cancelado ? 218 : 609;
            xMotivo = it->second.cancelado ? "Rejeicao: MDF-e ja esta cancelado" : "Rejeicao: MDF-e ja esta encerrado";
        } else {
            cStat = 135;
            xMotivo = "Evento registrado e vinculado a MDF-e";
            QByteArray nomeada = chave;
            // Changes the last digit so that the answer names a different key: one ending in 7 now
            // ends in 0, and one ending in 0 ends in 1.
            if (rot && rot->tipo == Roteiro::Tipo::OutraChave && !nomeada.isEmpty())
                nomeada.back() = nomeada.back() == '0' ? '1' : '0';
            depois = "<chMDFe>" + nomeada + "</chMDFe><tpEvento>" + tpEvento + "</tpEvento><xEvento>Evento</xEvento>"
                "<nSeqEvento>" + nSeq + "</nSeqEvento><dhRegEvento>" + agoraMDFe() + "</dhRegEvento><nProt>"
                + QByteArray::number(proximoProtocolo++) + "</nProt>";
        }
    }
    const QByteArray ret = "<retEventoMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><infEvento>"
        "<tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cOrgao>43</cOrgao><cStat>" + QByteArray::number(cStat)
        + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + depois + "</infEvento></retEventoMDFe>";
    // An answer naming another key leaves the manifest as it was, so the same event can be sent
    // again and registered. Status 135 is reached only with a manifest found, so `it` can be
    // dereferenced.
    if (cStat == 135 && !(rot && rot->tipo == Roteiro::Tipo::OutraChave)) {
        Manifesto &a = it->second;
        // Request and answer are kept together as one text, with the message inserted as it came.
        // Types other than the two below are recorded without changing the state.
        a.procEventos.append("<procEventoMDFe xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\">" + msg + ret
                             + "</procEventoMDFe>");
        if (tpEvento == "110111")
            a.cancelado = true;
        if (tpEvento == "110112")
            a.encerrado = true;
    }
    return ret;
}

QByteArray AutoridadeMDFe::naoEncerrados(const QByteArray &msg, int &cStat, const Roteiro *rot)
{
    // Matches the `cnpj` field of the stored manifest, which receber() fills with the CPF when the
    // issuer has no CNPJ.
    const QByteArray doc = conteudoMDFe(msg, "CNPJ").isEmpty() ? conteudoMDFe(msg, "CPF") : conteudoMDFe(msg, "CNPJ");
    // the list of another issuer (an answer meant for another request): its keys as this one's
    // would be, with the issuer's digits of that other issuer
    const bool outro = rot && rot->tipo == Roteiro::Tipo::OutraChave;
    QByteArray xMotivo, lista;
    if (!validar(msg, "consMDFeNaoEnc_v3.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else if (rot && rot->tipo == Roteiro::Tipo::ConsumoIndevido) {
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido";
    } else {
        for (const auto &[k, a] : manifestos)
            if (a.cnpj == doc && a.cStat == 100 && !a.cancelado && !a.encerrado) {
                QByteArray chave = k.toLatin1();
                // Six digits, state and year-month, come before the issuer's 14 in the key, hence
                // the replacement from position 6. The protocol number stays that of the real
                // manifest.
                if (outro)
                    chave.replace(6, 14, "98765432000198");
                lista += "<infMDFe><chMDFe>" + chave + "</chMDFe><nProt>" + a.nProt + "</nProt></infMDFe>";
            }
        cStat = lista.isEmpty() ? 112 : 111;
        xMotivo = lista.isEmpty() ? "Consulta realizada com sucesso. Nao existe MDF-e nao encerrado"
                                  : "Consulta realizada com sucesso. Existe MDF-e nao encerrado";
    }
    return "<retConsMDFeNaoEnc xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>"
        "QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>"
        "<cUF>43</cUF>" + lista + "</retConsMDFeNaoEnc>";
}

QByteArray AutoridadeMDFe::distribuicao(const QByteArray &msg, int &cStat)
{
    const QByteArray doc = conteudoMDFe(msg, "CNPJ").isEmpty() ? conteudoMDFe(msg, "CPF") : conteudoMDFe(msg, "CNPJ");
    // A missing or unreadable number becomes 0, which asks from the beginning.
    const long long ult = conteudoMDFe(msg, "ultNSU").toLongLong();
    QByteArray xMotivo, lote;
    // Starting from the number asked means that an answer with nothing new repeats it as ultNSU.
    long long nsu = 0, ultimo = ult;
    if (!validar(msg, "../mdfe-PL_MDFeDistDFe_100/distDFeInt_v1.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = kRejeicaoEsquema;
    } else {
        // the NSU of a manifest is its place among those the authority keeps
        for (const auto &[k, a] : manifestos) {
            // Counted before the filter, so manifests of other issuers take up numbers too and the
            // final value is the maxNSU. Places follow the order of the keys, not of arrival. With
            // three manifests, the last two of this issuer, a query after 2 brings number 3 alone,
            // and both ultNSU and maxNSU are 3.
            ++nsu;
            // The cancelled and closed flags are not looked at, so those manifests are still
            // delivered.
            if (a.cnpj != doc || nsu <= ult || a.cStat != 100)
                continue;
            const QByteArray proc = "<mdfeProc xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"3.00\">" + a.documento
                + protocolo(k.toLatin1(), a) + "</mdfeProc>";
            // The document is compressed with gzip and then written in Base64, and the number is
            // padded to 15 digits: 3 becomes 000000000000003.
            lote += "<docZip NSU=\"" + QByteArray::number(nsu).rightJustified(15, '0')
                + "\" schema=\"procMDFe_v3.00.xsd\">" + CompactarGzip(proc).toBase64() + "</docZip>";
            ultimo = nsu;
        }
        cStat = lote.isEmpty() ? 137 : 138;
        xMotivo = lote.isEmpty() ? "Nenhum documento localizado" : "Documento(s) localizado(s)";
    }
    // Same clock as agoraMDFe(), but without the "-03:00" at the end.
    const QByteArray dh = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    return "<retDistDFeInt xmlns=\"" + kNsMDFeAutoridade + "\" versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><dhResp>" + dh
        + "</dhResp><ultNSU>" + QByteArray::number(ultimo).rightJustified(15, '0') + "</ultNSU><maxNSU>"
        + QByteArray::number(nsu).rightJustified(15, '0') + "</maxNSU>"
        + (lote.isEmpty() ? QByteArray() : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt>";
}

} // namespace qvrtest
