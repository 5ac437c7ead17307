/*
 * Answers the CT-e requests of the test authority by scanning the message text and concatenating
 * the XML of the reply. reconhecer turns a request's root element into a service name and its SOAP
 * names, and responder takes that name and calls the one method that builds the answer. Reception
 * fills the store of documents by key, and events, receipts and consultations read or change the
 * same entries, so a CT-e must be received or registered before they find it. One counter numbers
 * the protocols of documents, events and voidings, so no two share a number. The checks run in a
 * fixed order, schema or structure before signature and signature before stored state, and the
 * first that fails decides cStat.
 */
#include "support/autoridade/autoridade_cte.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/ssl/dfessl.h"

#include <QDir>

#include <QDateTime>

namespace qvrtest {

namespace {

// Returns the text of the first element written exactly as <tag>, with no attributes. For
// "<nRec>12</nRec>" the end tag is found at 8, and 2 bytes are taken from position 6, giving "12".
// A missing element and an empty one both give an empty result, so callers can't tell them apart.
QByteArray conteudoDe(const QByteArray &x, const QByteArray &tag)
{
    const qsizetype a = x.indexOf("<" + tag + ">");
    const qsizetype f = a < 0 ? -1 : x.indexOf("</" + tag + ">", a);
    return f < 0 ? QByteArray() : x.mid(a + tag.size() + 2, f - a - tag.size() - 2);
}

// Shifts UTC by three hours and appends the fixed offset, so the result doesn't depend on the time
// zone of the machine: 15:00:00 UTC becomes 12:00:00-03:00.
QByteArray agoraCTe()
{
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
}

} // namespace

AutoridadeCTe::AutoridadeCTe(QString pastaSchemas) : schemas(std::move(pastaSchemas))
{
    // Both libraries are chosen here because validar and each signature check go through this one
    // object.
    ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
}

AutoridadeCTe::~AutoridadeCTe() = default;

// Matches the very start of the message, so a declaration or blank before the root element leaves
// it unrecognised. On false the three output arguments keep what the caller had in them.
bool AutoridadeCTe::reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado)
{
    if (msg.startsWith("<consStatServCTe") || msg.startsWith("<consStatServCte")) {
        servico = "cte-status";
        wsdl = "CTeStatusServicoV4";
        resultado = "cteStatusServicoCTResult";
        return true;
    }
    // The character after the name must be a space or ">", otherwise "<CTe" would also accept
    // "<CTeOS". The size test comes first so that the index stays inside the message.
    const auto comeca = [&msg](const QByteArray &tag) {
        return msg.startsWith(tag) && msg.size() > tag.size() && (msg[tag.size()] == ' ' || msg[tag.size()] == '>');
    };
    if (comeca("<CTe") || comeca("<CTeOS") || comeca("<GTVe")) {
        const bool os = comeca("<CTeOS"), gtve = comeca("<GTVe");
        servico = os ? "cte-recepcao-os" : gtve ? "cte-recepcao-gtve" : "cte-recepcao";
        wsdl = os ? "CTeRecepcaoOSV4" : gtve ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoSincV4";
        resultado = os ? "cteRecepcaoOSResult" : gtve ? "cteRecepcaoGTVeResult" : "cteRecepcaoResult";
        return true;
    }
    if (comeca("<eventoCTe")) {
        servico = "cte-evento";
        wsdl = "CTeRecepcaoEventoV4";
        resultado = "cteRecepcaoEventoResult";
        return true;
    }
    // Other document types use the same root name for their distribution request, so the namespace
    // decides. It has to be the first attribute, in double quotes.
    if (msg.startsWith("<distDFeInt xmlns=\"" + kNsCTeAutoridade + "\"")) {
        servico = "cte-distribuicao";
        wsdl = "CTeDistribuicaoDFe";
        resultado = "cteDistDFeInteresseResult";
        return true;
    }
    if (comeca("<enviCTe")) {
        servico = "cte-recepcao-lote";
        wsdl = "CteRecepcao";
        resultado = "cteRecepcaoLoteResult";
        return true;
    }
    if (comeca("<consReciCTe")) {
        servico = "cte-retrecepcao";
        wsdl = "CteRetRecepcao";
        resultado = "cteRetRecepcaoResult";
        return true;
    }
    if (comeca("<inutCTe")) {
        servico = "cte-inutilizacao";
        wsdl = "CteInutilizacao";
        resultado = "cteInutilizacaoCTResult";
        return true;
    }
    if (msg.startsWith("<consSitCTe")) {
        servico = "cte-consulta";
        wsdl = "CTeConsultaV4";
        resultado = "cteConsultaCTResult";
        return true;
    }
    return false;
}

// An empty result means valid, and callers test just that. Otherwise it gives the validator's
// message cut to 200 bytes.
QByteArray AutoridadeCTe::validar(const QByteArray &xml, const char *xsd)
{
    QString msg;
    if (ssl->Validar(AnsiString(xml), schemas + QLatin1Char('/') + QLatin1String(xsd), msg))
        return QByteArray();
    return msg.toUtf8().left(200);
}

// The entry has no document text, so recebido gives an empty result for it. A key already held is
// replaced whole, its events and cancellation included.
void AutoridadeCTe::registrarAutorizada(const QString &chave, const QString &digVal)
{
    std::lock_guard<std::mutex> g(m);
    autorizadas[chave] = {digVal.toLatin1(), QByteArray::number(proximoProtocolo++), agoraCTe(), QByteArray(), 100,
                          QByteArray("Autorizado o uso do CT-e")};
}

// True for any key in the store, which includes cancelled CT-e and those kept with a denial.
bool AutoridadeCTe::autorizada(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    return autorizadas.count(chave) > 0;
}

// Empty both for an unknown key and for an entry made by registrarAutorizada, which has no XML
// behind it.
QByteArray AutoridadeCTe::recebido(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = autorizadas.find(chave);
    return it == autorizadas.end() ? QByteArray() : it->second.documento;
}

int AutoridadeCTe::eventos(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = autorizadas.find(chave);
    return it == autorizadas.end() ? 0 : static_cast<int>(it->second.procEventos.size());
}

// Runs under the lock taken by responder. The answer is built first and the event stored
// afterwards, because the stored record holds the request and its answer together.
QByteArray AutoridadeCTe::evento(const QByteArray &msg, int &cStat, int cStatRoteiro, const QString &xMotivoRoteiro)
{
    const QByteArray chave = conteudoDe(msg, "chCTe");
    const QByteArray tpEvento = conteudoDe(msg, "tpEvento");
    const QByteArray nSeq = conteudoDe(msg, "nSeqEvento");
    QByteArray xMotivo, depois;
    QString erro;
    // the detail against the schema of its own element
    static const std::map<QByteArray, const char *> kDetalhes = {
        {"110110", "evCCeCTe"}, {"110111", "evCancCTe"}, {"110113", "evEPECCTe"}, {"110160", "evRegMultimodal"},
        {"610110", "evPrestDesacordo"}, {"110170", "evGTV"}, {"110180", "evCECTe"}, {"110181", "evCancCECTe"},
        {"610111", "evCancPrestDesacordo"}, {"110190", "evIECTe"}, {"110191", "evCancIECTe"}};
    // The event type selects the detail element and its schema file: 110111 gives evCancCTe,
    // checked against evCancCTe_v4.00.xsd.
    const auto det = kDetalhes.find(tpEvento);
    QByteArray detalhe;
    if (det != kDetalhes.end()) {
        const QByteArray el = det->second;
        const qsizetype a = msg.indexOf("<" + el + ">");
        const qsizetype f = a < 0 ? -1 : msg.indexOf("</" + el + ">", a);
        // Cut out of the message, the detail loses the namespace it inherited, so one is written
        // into its start tag. The copied part runs from the ">" of the start tag to the end of the
        // closing tag, whose length is that of the name plus 3.
        if (f > a)
            detalhe = "<" + el + " xmlns=\"" + kNsCTeAutoridade + "\"" + msg.mid(a + 1 + el.size(), f + el.size() + 3 - a - 1 - el.size());
    }
    // An unknown event type or an absent detail leaves detalhe empty. That test must stay before
    // the one using det->second, since det is then the end iterator.
    if (!validar(msg, "eventoCTe_v4.00.xsd").isEmpty() || detalhe.isEmpty()
        || !validar(detalhe, (QByteArray(det->second) + "_v4.00.xsd").constData()).isEmpty()) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (!ssl->VerificarAssinatura(AnsiString(msg), erro, QStringLiteral("infEvento"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (const auto it = autorizadas.find(QString::fromLatin1(chave)); it == autorizadas.end()) {
        // The iterator declared in this condition stays in scope for the branches below, which
        // rely on the key having been found.
        cStat = 217;
        xMotivo = "Rejeicao: CT-e nao consta na base de dados da SEFAZ";
    } else if (cStatRoteiro != 0) {
        // a scripted rejection of the event: nothing registered
        cStat = cStatRoteiro;
        xMotivo = xMotivoRoteiro.toUtf8();
    } else {
        // An event repeats another when type and sequence number both match, so a second
        // correction letter passes with a new number. In each stored record the request comes
        // before the answer, so these searches read the request's values.
        bool repetido = false;
        for (const QByteArray &p : it->second.procEventos)
            if (conteudoDe(p, "tpEvento") == tpEvento && conteudoDe(p, "nSeqEvento") == nSeq)
                repetido = true;
        // Tested before the cancellation, so the same cancellation sent twice gets 631, while a
        // different event on a cancelled CT-e gets 218.
        if (repetido) {
            cStat = 631;
            xMotivo = "Rejeicao: Duplicidade de evento";
        } else if (it->second.cancelado) {
            cStat = 218;
            xMotivo = "Rejeicao: CT-e ja esta cancelado na base de dados da SEFAZ";
        } else {
            cStat = 135;
            xMotivo = "Evento registrado e vinculado a CT-e";
            depois = "<chCTe>" + chave + "</chCTe><tpEvento>" + tpEvento + "</tpEvento><xEvento>Evento</xEvento>"
                "<nSeqEvento>" + nSeq + "</nSeqEvento><dhRegEvento>" + agoraCTe() + "</dhRegEvento><nProt>"
                + QByteArray::number(proximoProtocolo++) + "</nProt>";
        }
    }
    // The state code comes from the first two digits of the key, or is 35 when the key is too
    // short to have them. The registration fields in depois are empty unless the event was
    // accepted.
    const QByteArray ret = "<retEventoCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><infEvento><tpAmb>2</tpAmb>"
        "<verAplic>QVR-AUT-1.0</verAplic><cOrgao>" + (chave.size() >= 2 ? chave.left(2) : QByteArray("35"))
        + "</cOrgao><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + depois
        + "</infEvento></retEventoCTe>";
    if (cStat == 135) {
        // The entry exists already, since an unknown key was answered 217 above, so this lookup
        // doesn't create one.
        Autorizada &a = autorizadas[QString::fromLatin1(chave)];
        a.procEventos.append("<procEventoCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\">" + msg + ret
                             + "</procEventoCTe>");
        if (tpEvento == "110111")
            a.cancelado = true;
    }
    return ret;
}

// Decides the result of the batch on arrival: the documents are stored as authorised here, and the
// receipt query later reads them. processando is the number of 105 answers the receipt will give
// first.
QByteArray AutoridadeCTe::recepcaoLote(const QByteArray &msg, int &cStat, int processando)
{
    QByteArray xMotivo, infRec;
    QList<QByteArray> documentos;
    // Each document is copied from its start tag to the end of "</CTe>", 6 bytes long. The space
    // in the search keeps other names that begin with CTe out, and a document without its end tag
    // stops the scan.
    for (qsizetype p = msg.indexOf("<CTe "); p >= 0; p = msg.indexOf("<CTe ", p + 1)) {
        const qsizetype f = msg.indexOf("</CTe>", p);
        if (f < 0)
            break;
        documentos.append(msg.mid(p, f + 6 - p));
    }
    bool assinados = true;
    for (const QByteArray &d : documentos) {
        QString erro;
        // each document inherits the batch's namespace
        QByteArray proprio = d;
        if (!proprio.startsWith("<CTe xmlns"))
            proprio.insert(4, "xmlns=\"" + kNsCTeAutoridade + "\" ");
        assinados = assinados && ssl->VerificarAssinatura(AnsiString(proprio), erro, QStringLiteral("infCte"));
    }
    // The batch is checked by structure alone: it needs a batch number and 1 to 50 documents.
    if (conteudoDe(msg, "idLote").isEmpty() || documentos.isEmpty() || documentos.size() > 50) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (!assinados) {
        // One failed signature refuses the whole batch, with no receipt given and no document
        // stored.
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else {
        const QByteArray nRec = QByteArray::number(proximoRecibo++);
        Lote l;
        l.processando = processando;
        for (const QByteArray &d : documentos) {
            // The marker is 7 bytes long and the 44 characters after it are the key. The receipt
            // keeps the keys in batch order, which is the order of the protocols in its answer.
            const qsizetype id = d.indexOf("Id=\"CTe");
            const QByteArray chave = id < 0 ? QByteArray() : d.mid(id + 7, 44);
            l.chaves.append(chave);
            autorizadas[QString::fromLatin1(chave)] = {conteudoDe(d, "DigestValue"), QByteArray::number(proximoProtocolo++),
                                                        agoraCTe(), d, 100, QByteArray("Autorizado o uso do CT-e")};
        }
        lotes[nRec] = l;
        cStat = 103;
        xMotivo = "Lote recebido com sucesso";
        infRec = "<infRec><nRec>" + nRec + "</nRec><dhRecbto>" + agoraCTe() + "</dhRecbto><tMed>1</tMed></infRec>";
    }
    return "<retEnviCte xmlns=\"" + kNsCTeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>"
        + infRec + "</retEnviCte>";
}

// Works from the receipts left by recepcaoLote. A receipt is not used up: once processed, asking
// again gives 104 with the protocols again.
QByteArray AutoridadeCTe::retRecepcao(const QByteArray &msg, int &cStat)
{
    const QByteArray nRec = conteudoDe(msg, "nRec");
    QByteArray xMotivo, protocolos;
    const auto it = lotes.find(nRec);
    if (it == lotes.end()) {
        cStat = 106;
        xMotivo = "Lote nao localizado";
    } else if (it->second.processando > 0) {
        // Each query takes one off the count, so a batch stored with 2 answers 105, 105 and then
        // 104.
        --it->second.processando;
        cStat = 105;
        xMotivo = "Lote em processamento";
    } else {
        cStat = 104;
        xMotivo = "Lote processado";
        for (const QByteArray &chave : it->second.chaves) {
            const Autorizada &a = autorizadas[QString::fromLatin1(chave)];
            protocolos += "<protCTe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chCTe>" + chave
                + "</chCTe><dhRecbto>" + a.dhRecbto + "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" + a.digVal
                + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
        }
    }
    return "<retConsReciCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><nRec>" + nRec + "</nRec><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo
        + "</xMotivo><cUF>35</cUF>" + protocolos + "</retConsReciCTe>";
}

// Here the request is checked by structure and signature, without a schema. The answer repeats the
// range asked for, moved by desvioInutilizacao.
QByteArray AutoridadeCTe::inutilizacao(const QByteArray &msg, int &cStat)
{
    const qsizetype p = msg.indexOf("Id=\"");
    const QByteArray id = p < 0 ? QByteArray() : msg.mid(p + 4, msg.indexOf('"', p + 4) - p - 4);
    // The Id must be "ID" followed by 41 digits, 43 characters in all. The loop starts at 2 to
    // pass over the letters and stops at the first character that isn't a digit.
    bool digitos = id.size() == 43 && id.startsWith("ID");
    for (qsizetype i = 2; digitos && i < id.size(); ++i)
        digitos = id[i] >= '0' && id[i] <= '9';
    QByteArray xMotivo, depois;
    QString erro;
    // The justification is measured in bytes, so an accented letter in UTF-8 counts as two towards
    // the 15.
    if (!digitos || !msg.contains("<xServ>INUTILIZAR</xServ>") || conteudoDe(msg, "xJust").size() < 15) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (!ssl->VerificarAssinatura(AnsiString(msg), erro, QStringLiteral("infInut"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (desvioInutilizacao != 0) {
        // With a shift in force the voiding is answered as accepted but not recorded, so sending
        // it again doesn't lead to 682. A shift of 1000 turns the range 10 to 12 into 1010 to 1012
        // in the answer.
        cStat = 102;
        xMotivo = "Inutilizacao de numero homologado";
        depois = "<dhRecbto>" + agoraCTe() + "</dhRecbto><nProt>" + QByteArray::number(proximoProtocolo++) + "</nProt>";
    } else if (inutilizadas.count(id)) {
        cStat = 682;
        xMotivo = "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao [nProt:"
            + inutilizadas[id] + "]";
    } else {
        // The protocol is stored under the Id before the answer uses it, and a later request with
        // the same Id gets that number back in its 682.
        cStat = 102;
        xMotivo = "Inutilizacao de numero homologado";
        inutilizadas[id] = QByteArray::number(proximoProtocolo++);
        depois = "<dhRecbto>" + agoraCTe() + "</dhRecbto><nProt>" + inutilizadas[id] + "</nProt>";
    }
    return "<retInutCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"3.00\"><infInut><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>"
        + conteudoDe(msg, "cUF") + "</cUF><ano>" + conteudoDe(msg, "ano") + "</ano><CNPJ>" + conteudoDe(msg, "CNPJ")
        + "</CNPJ><mod>" + conteudoDe(msg, "mod") + "</mod><serie>" + conteudoDe(msg, "serie") + "</serie><nCTIni>"
        + QByteArray::number(conteudoDe(msg, "nCTIni").toInt() + desvioInutilizacao) + "</nCTIni><nCTFin>"
        + QByteArray::number(conteudoDe(msg, "nCTFin").toInt() + desvioInutilizacao) + "</nCTFin>" + depois
        + "</infInut></retInutCTe>";
}

// Stays in force for the voidings that follow until it is set back to 0.
void AutoridadeCTe::desviarFaixaInutilizada(int desvio)
{
    std::lock_guard<std::mutex> g(m);
    desvioInutilizacao = desvio;
}

// Compresses and encodes the XML, then leaves the lock to publicarDocZip. Taking it here as well
// would block.
QString AutoridadeCTe::publicar(const QByteArray &schema, const QByteArray &xml)
{
    return publicarDocZip(schema, CompactarGzip(xml).toBase64());
}

// Takes content that is already encoded and stores it as given, so a test can publish something
// other than gzip.
QString AutoridadeCTe::publicarDocZip(const QByteArray &schema, const QByteArray &docZip)
{
    std::lock_guard<std::mutex> g(m);
    // Numbers run from 1 without gaps, which is why distribuicao can use the size of the list as
    // the highest one. The third item published returns 000000000000003.
    const long long nsu = static_cast<long long>(distribuidos.size()) + 1;
    distribuidos.push_back({nsu, schema, docZip});
    return QString::number(nsu).rightJustified(15, QLatin1Char('0'));
}

// Sends the items above the caller's ultNSU, at most 50 per answer. With 120 published, asking
// from 0 gives 1 to 50 with ultNSU 50 and maxNSU 120. Asking from 50 gives 51 to 100, and asking
// from 120 gives 137. Of the scripted codes, 656 alone has an effect.
QByteArray AutoridadeCTe::distribuicao(const QByteArray &msg, int &cStat, int cStatRoteiro)
{
    const long long ult = conteudoDe(msg, "ultNSU").toLongLong();
    QByteArray xMotivo, lote;
    long long ultimo = ult;
    // This schema is found relative to the schema folder, three levels up and then into the tests,
    // so moving either folder breaks the check.
    const QString esquema = QDir(schemas).absoluteFilePath(QStringLiteral("../../../tests/fiscal/cte/esquema/distDFeInt_v1.00.xsd"));
    QString erro;
    if (!ssl->Validar(AnsiString(msg), esquema, erro)) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (cStatRoteiro == 656) {
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido (Deve ser aguardado 1 hora para efetuar nova solicitacao)";
    } else {
        for (const ItemDistribuido &i : distribuidos) {
            if (i.nsu <= ult || lote.count("<docZip") >= 50)
                continue;
            lote += "<docZip NSU=\"" + QByteArray::number(i.nsu).rightJustified(15, '0') + "\" schema=\"" + i.schema + "\">"
                + i.docZip + "</docZip>";
            // Follows the last item sent, so the caller can go on from there without a gap. When
            // nothing is sent, the answer returns the number the caller gave.
            ultimo = i.nsu;
        }
        cStat = lote.isEmpty() ? 137 : 138;
        xMotivo = lote.isEmpty() ? "Nenhum documento localizado" : "Documento(s) localizado(s)";
    }
    return "<retDistDFeInt xmlns=\"" + kNsCTeAutoridade + "\" versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0"
        "</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><dhResp>" + agoraCTe()
        + "</dhResp><ultNSU>" + QByteArray::number(ultimo).rightJustified(15, '0') + "</ultNSU><maxNSU>"
        + QByteArray::number(static_cast<long long>(distribuidos.size())).rightJustified(15, '0') + "</maxNSU>"
        + (lote.isEmpty() ? QByteArray() : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt>";
}

// Handles the three synchronous receptions, which differ in schema file and in the root of the
// answer. A script is looked at after the duplicate checks, so 204 and 539 win over it.
QByteArray AutoridadeCTe::recepcao(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                   const QString &xMotivoRoteiro)
{
    const bool os = servico == "cte-recepcao-os", gtve = servico == "cte-recepcao-gtve";
    const QByteArray raiz = os ? "retCTeOS" : gtve ? "retGTVe" : "retCTe";
    const qsizetype id = msg.indexOf("Id=\"CTe");
    const QByteArray chave = id < 0 ? QByteArray() : msg.mid(id + 7, 44);
    QByteArray xMotivo, prot;
    QString erroAssinatura;
    if (!validar(msg, os ? "cteOS_v4.00.xsd" : gtve ? "GTVe_v4.00.xsd" : "cte_v4.00.xsd").isEmpty() || chave.size() != 44) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (!ssl->VerificarAssinatura(AnsiString(msg), erroAssinatura, QStringLiteral("infCte"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (const auto it = autorizadas.find(QString::fromLatin1(chave)); it != autorizadas.end()) {
        // Any stored entry counts, a denied one too, and its protocol number is given in the
        // message.
        cStat = 204;
        xMotivo = "Rejeicao: Duplicidade de CT-e [nProt:" + it->second.nProt + "]";
    } else {
        // CNPJ, model, series and number as the key holds them
        const auto numeroDe = [](const QString &k) { return k.mid(6, 14) + k.mid(20, 2) + k.mid(22, 3) + k.mid(25, 9); };
        // The slices cover positions 6 to 33 of the key. Two keys that differ only in the first
        // six or last ten digits are therefore one number under two keys, answered 539. The
        // identical key was dealt with above, so a match here is another document.
        QString outra;
        for (const auto &[k, a] : autorizadas)
            if (numeroDe(k) == numeroDe(QString::fromLatin1(chave)))
                outra = k;
        // A denial is kept with its own status and protocol, so sending the CT-e again gives 204.
        // After any other scripted code nothing is stored, and the same CT-e can still be
        // authorised later.
        const bool denegada = cStatRoteiro == 110 || cStatRoteiro == 301 || cStatRoteiro == 302;
        if (!outra.isEmpty()) {
            cStat = 539;
            xMotivo = "Rejeicao: Duplicidade de CT-e, com diferenca na Chave de Acesso [chCTe:" + outra.toLatin1() + "]";
        } else if (cStatRoteiro != 0 && !denegada) {
            // a scripted rejection: nothing kept
            cStat = cStatRoteiro;
            xMotivo = xMotivoRoteiro.toUtf8();
        } else {
            cStat = denegada ? cStatRoteiro : 100;
            xMotivo = denegada ? xMotivoRoteiro.toUtf8() : QByteArray("Autorizado o uso do CT-e");
            // The digest is copied from the document's signature, which was verified above, so the
            // protocol's digVal matches what was sent.
            Autorizada a{conteudoDe(msg, "DigestValue"), QByteArray::number(proximoProtocolo++), agoraCTe(), msg, cStat, xMotivo};
            autorizadas[QString::fromLatin1(chave)] = a;
            prot = protocolo(chave, a);
        }
    }
    return "<" + raiz + " xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo
        + "</xMotivo>" + prot + "</" + raiz + ">";
}

// Uses the status saved with the entry, so a denied CT-e shows its denial here both on reception
// and in a later consultation.
QByteArray AutoridadeCTe::protocolo(const QByteArray &chave, const Autorizada &a)
{
    return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chCTe>" + chave
        + "</chCTe><dhRecbto>" + a.dhRecbto + "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" + a.digVal
        + "</digVal><cStat>" + QByteArray::number(a.cStat) + "</cStat><xMotivo>" + a.xMotivo + "</xMotivo></infProt></protCTe>";
}

QByteArray AutoridadeCTe::responder(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                    const QString &xMotivoRoteiro, int processando)
{
    // Held for the whole answer, so state checks and changes form one step. The methods called
    // below must not take this mutex again: it isn't recursive, and the thread would block on
    // itself.
    std::lock_guard<std::mutex> g(m);
    // Has to come before the tests on the prefix "cte-recepcao", which this name also matches.
    if (servico == "cte-recepcao-lote")
        return recepcaoLote(msg, cStat, processando);
    if (servico == "cte-retrecepcao")
        return retRecepcao(msg, cStat);
    if (servico == "cte-consulta")
        return consulta(msg, cStat, cStatRoteiro);
    // Answered before any check of the message, so even an invalid document gets 656 here.
    if (servico.rfind("cte-recepcao", 0) == 0 && cStatRoteiro == 656) {
        // misuse: answered 656, nothing stored
        cStat = 656;
        const QByteArray raiz = servico == "cte-recepcao-os" ? "retCTeOS" : servico == "cte-recepcao-gtve" ? "retGTVe" : "retCTe";
        return "<" + raiz + " xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
            "<verAplic>QVR-AUT-1.0</verAplic><cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo></" + raiz + ">";
    }
    if (servico.rfind("cte-recepcao", 0) == 0)
        return recepcao(servico, msg, cStat, cStatRoteiro, xMotivoRoteiro);
    if (servico == "cte-evento")
        return evento(msg, cStat, cStatRoteiro, xMotivoRoteiro);
    if (servico == "cte-distribuicao")
        return distribuicao(msg, cStat, cStatRoteiro);
    if (servico == "cte-inutilizacao")
        return inutilizacao(msg, cStat);
    // Every name not matched above ends here, so a new service needs its own test before this
    // line.
    return status(msg, cStat, cStatRoteiro, xMotivoRoteiro);
}

QByteArray AutoridadeCTe::status(const QByteArray &msg, int &cStat, int cStatRoteiro, const QString &xMotivoRoteiro)
{
    // The environment is echoed when it is 1, and anything else, a missing value included, becomes
    // 2 so that the answer has a usable value.
    QByteArray tpAmb = conteudoDe(msg, "tpAmb");
    if (tpAmb != "1")
        tpAmb = "2";
    QByteArray xMotivo;
    // layout 3.00 by its structure (no schema of it is shipped)
    const bool v300 = msg.contains("versao=\"3.00\"");
    const bool valido = v300 ? msg.contains("<xServ>STATUS</xServ>") && !conteudoDe(msg, "tpAmb").isEmpty()
                             : validar(msg, "consStatServCTe_v4.00.xsd").isEmpty();
    // The request must be valid before a script can change the answer, so a malformed one gets 215
    // even when a rejection is scripted.
    if (!valido) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (cStatRoteiro != 0) {
        cStat = cStatRoteiro;
        xMotivo = xMotivoRoteiro.toUtf8();
    } else {
        cStat = 107;
        xMotivo = "Servico em Operacao";
    }
    return "<retConsStatServCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><tpAmb>" + tpAmb
        + "</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>"
        + xMotivo + "</xMotivo><cUF>35</cUF><dhRecbto>" + agoraCTe() + "</dhRecbto><tMed>1</tMed></retConsStatServCTe>";
}

// Reads the store without changing it. The only script it follows is 656, and that one applies
// after the request has been found valid.
QByteArray AutoridadeCTe::consulta(const QByteArray &msg, int &cStat, int cStatRoteiro)
{
    const QByteArray cab = "<retConsSitCTe xmlns=\"" + kNsCTeAutoridade
        + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic>";
    const QByteArray chave = conteudoDe(msg, "chCTe");
    QByteArray xMotivo;
    QByteArray prot;
    // layout 3.00 by its structure (no schema of it is shipped)
    const bool valido = msg.contains("versao=\"3.00\"")
        ? msg.contains("<xServ>CONSULTAR</xServ>") && chave.size() == 44 && !conteudoDe(msg, "tpAmb").isEmpty()
        : validar(msg, "consSitCTe_v4.00.xsd").isEmpty();
    if (!valido) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (cStatRoteiro == 656) {
        // misuse: answered 656, nothing told of the document
        cStat = 656;
        xMotivo = "Rejeicao: Consumo Indevido";
    } else if (const auto it = autorizadas.find(QString::fromLatin1(chave)); it == autorizadas.end()) {
        cStat = 217;
        xMotivo = "Rejeicao: CT-e nao consta na base de dados da SEFAZ";
    } else {
        // A cancelled CT-e answers 101 outside, while its protocol still carries the status it was
        // first given, 100 for an authorised one. The registered events follow in the order they
        // arrived.
        cStat = it->second.cancelado ? 101 : it->second.cStat;
        xMotivo = it->second.cancelado ? QByteArray("Cancelamento de CT-e homologado") : it->second.xMotivo;
        prot = protocolo(chave, it->second);
        for (const QByteArray &p : it->second.procEventos)
            prot += "<procEventoCTe versao=\"4.00\">" + p + "</procEventoCTe>";
    }
    return cab + "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>"
        + (chave.size() >= 2 ? chave.left(2) : QByteArray("35")) + "</cUF>" + prot + "</retConsSitCTe>";
}

} // namespace qvrtest
