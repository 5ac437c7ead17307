/*
 * Plays the authority's side of three services from in-memory state: documents handed out in NSU
 * order, a taxpayer registry and the CSC list. The request first goes through reconhecer, whose
 * service name then tells responder which private handler to run. Tests fill or script the same
 * state through the public methods, so these and responder take the one mutex, and the handlers
 * run with it already held. Each handler picks fields out of the message by text search, checks
 * the request, and builds its answer with a local lambda that also sets cStat, so a rejection is
 * an ordinary answer and not an error.
 */
#include "support/autoridade/autoridade_dfe.h"

#include "fiscal/framework/ssl/dfessl.h"

#include <QRegularExpression>

#include <zlib.h>

namespace qvrtest {

namespace {

// The text of the first element `tag` (start tag with or without attributes), empty when none.
QByteArray campo(const QByteArray &x, const char *tag)
{
    // Matches at whatever depth the tag first occurs, so a caller must ask for a name whose first
    // occurrence is the one it wants. The attribute part must start with a space, which keeps a
    // search for CNPJ from matching a longer name that begins the same way. Entities in the text
    // are returned undecoded.
    const QRegularExpression re(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(QLatin1String(tag)));
    const auto mm = re.match(QString::fromUtf8(x));
    return mm.hasMatch() ? mm.captured(1).toUtf8() : QByteArray();
}

bool tem(const QByteArray &x, const char *tag)
{
    // Testing for ">" or a space after the name keeps a longer tag with the same beginning from
    // counting as this one.
    return x.contains(QByteArray("<") + tag + ">") || x.contains(QByteArray("<") + tag + " ");
}

QByteArray dhAgora()
{
    // The clock is taken in UTC and moved back three hours to agree with the fixed suffix,
    // whatever the time zone of the machine: 15:00:00 UTC becomes 12:00:00-03:00.
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
}

QByteArray empacotar(const QByteArray &dados)
{
    z_stream z{};
    // Window bits of 31 are 15 for the largest window plus 16 for a gzip header and trailer;
    // desempacotar uses the same value and would refuse a plain zlib stream.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // The buffer must hold the whole result, because deflate is called just once with Z_FINISH.
    // deflateBound needs the initialised stream, hence its place after deflateInit2.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return saida.toBase64();
}

// The document of a docZip text; empty when it does not decode.
QByteArray desempacotar(const QByteArray &docZip)
{
    const QByteArray zip = QByteArray::fromBase64(docZip);
    z_stream z{};
    if (zip.isEmpty() || inflateInit2(&z, 31) != Z_OK)
        return QByteArray();
    QByteArray saida;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData()));
    z.avail_in = static_cast<uInt>(zip.size());
    int r = Z_OK;
    // Stops at the stream's end, on an error, or once 64 MiB have been produced. Truncated input
    // ends the loop too, since inflate reports Z_BUF_ERROR when it can make no progress.
    while (r == Z_OK && saida.size() < 64 * 1024 * 1024) {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        saida.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    // Partial output is dropped: a damaged or cut stream, or one still unfinished at the size
    // limit, gives the same empty result as text that is not Base64.
    return r == Z_STREAM_END ? saida : QByteArray();
}

QByteArray nsu15(qulonglong n)
{
    // Pads to the fixed width used for an NSU, so 42 becomes 000000000000042.
    return QByteArray::number(n).rightJustified(15, '0');
}

bool cnpjValido(const QByteArray &c)
{
    // The size test comes first because c[0] needs a non-empty array. Repeated digits are refused
    // explicitly, as fourteen zeros would otherwise pass the arithmetic below.
    if (c.size() != 14 || c == QByteArray(14, c[0]))
        return false;
    // Computes the check digit over the first n digits, aligning the weights to the right: n = 12
    // starts at weight 5, n = 13 at weight 6. For 12345678000195 the first sum is 222, remainder
    // 2, digit 9; the second is 237, remainder 6, digit 5.
    auto dv = [&](int n) {
        static const int p[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += (c[i] - '0') * p[13 - n + i];
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return dv(12) == c[12] - '0' && dv(13) == c[13] - '0';
}

} // namespace

AutoridadeDFe::AutoridadeDFe(QString pastaSchemas, QString cscTeste) : schemas(std::move(pastaSchemas))
{
    ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    // These two entries already fill the limit of two active codes that csc enforces, so a request
    // for a new one is answered 153 until one is revoked.
    cscs[1] = cscTeste;
    cscs[7] = QStringLiteral("QVRTESTECSC00007");
    // the test company, registered twice in its state (head office and branch), and a company whose
    // CNPJ starts with a zero
    Contribuinte c;
    c.UF = QStringLiteral("SP");
    c.IE = QStringLiteral("111222333444");
    c.CNPJ = QStringLiteral("12345678000195");
    c.xNome = QStringLiteral("EMPRESA TESTE LTDA");
    c.xFant = QStringLiteral("EMPRESA TESTE");
    c.xLgr = QStringLiteral("RUA DAS FLORES");
    c.nro = QStringLiteral("100");
    c.xBairro = QStringLiteral("CENTRO");
    c.cMun = QStringLiteral("3550308");
    c.xMun = QStringLiteral("SAO PAULO");
    c.CEP = QStringLiteral("01001000");
    contribuintes.push_back(c);
    // The first record was copied into the list, so c is reused and keeps its CNPJ and address.
    // Searching that CNPJ in SP therefore finds two records (112), while either IE finds one
    // (111).
    c.IE = QStringLiteral("111222333555");
    c.xFant = QStringLiteral("EMPRESA TESTE FILIAL");
    c.cSit = 0;
    contribuintes.push_back(c);
    Contribuinte z;
    z.UF = QStringLiteral("MT");
    z.IE = QStringLiteral("131234567");
    z.CNPJ = QStringLiteral("01027058000191");
    z.xNome = QStringLiteral("COMERCIO CUIABANO LTDA");
    z.xMun = QStringLiteral("CUIABA");
    z.cMun = QStringLiteral("5103403");
    contribuintes.push_back(z);
}

AutoridadeDFe::~AutoridadeDFe() = default;

bool AutoridadeDFe::reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado)
{
    // The root element must be at the very start of the message: an XML declaration or leading
    // white space makes it unrecognised. On false the output arguments are left as they were.
    if (msg.startsWith("<distDFeInt")) {
        servico = "distribuicao";
        wsdl = "NFeDistribuicaoDFe";
        resultado = "nfeDistDFeInteresseResult";
    } else if (msg.startsWith("<ConsCad")) {
        servico = "cadastro";
        wsdl = "CadConsultaCadastro4";
        resultado = "nfeResultMsg";
    } else if (msg.startsWith("<admCscNFCe")) {
        servico = "csc";
        wsdl = "CscNFCe";
        resultado = "cscNFCeResult";
    } else
        return false;
    return true;
}

// Returns an empty array when the document is valid, otherwise up to 200 bytes of the validator's
// message; callers test only for emptiness.
QByteArray AutoridadeDFe::validar(const QByteArray &xml, const char *xsd)
{
    QString msg;
    if (ssl->Validar(AnsiString(xml), schemas + QLatin1Char('/') + QLatin1String(xsd), msg))
        return QByteArray();
    return msg.toUtf8().left(200);
}

QByteArray AutoridadeDFe::responder(const std::string &servico, const QByteArray &msg, const std::string &certificado,
                                    int &cStat)
{
    // Held for the whole answer, so a request sees one consistent state. The handlers below must
    // not lock again, nor call the public methods that do, because std::mutex is not recursive.
    std::lock_guard<std::mutex> g(m);
    if (servico == "distribuicao")
        return distribuicao(msg, certificado, cStat);
    if (servico == "cadastro")
        return cadastro(msg, cStat);
    // Any name other than the two above ends up here, so a service added to reconhecer needs its
    // own branch before this line.
    return csc(msg, cStat);
}

// --- distribution -----------------------------------------------------------------------------------

QString AutoridadeDFe::publicarDocZip(const QByteArray &schema, const QByteArray &docZip)
{
    std::lock_guard<std::mutex> g(m);
    Item i;
    // NSUs run from 1 without gaps, which is what lets distribuicao find document n at itens[n -
    // 1]. Removing or reordering items would break that.
    i.nsu = QString::fromLatin1(nsu15(itens.size() + 1));
    i.schema = schema;
    i.docZip = docZip;
    // Unpacked once here so that key queries can search the text. A docZip that does not decode is
    // still stored and delivered by NSU, but its empty content matches no key.
    i.conteudo = desempacotar(docZip);
    itens.push_back(i);
    return i.nsu;
}

QString AutoridadeDFe::publicar(const QByteArray &schema, const QByteArray &xml)
{
    // No lock here: publicarDocZip takes it, and taking it twice would deadlock.
    return publicarDocZip(schema, empacotar(xml));
}

QByteArray AutoridadeDFe::resumoNFe(const QString &chave, const QString &cnpjEmit, const QString &xNome, int cSit)
{
    // Only xNome is escaped; the other arguments go into the XML as given and must already be fit
    // for it.
    return "<resNFe xmlns=\"" + kNsNFeAutoridade + "\" versao=\"1.01\"><chNFe>" + chave.toLatin1() + "</chNFe><CNPJ>"
        + cnpjEmit.toLatin1() + "</CNPJ><xNome>" + xNome.toHtmlEscaped().toUtf8() + "</xNome><IE>111222333444</IE><dhEmi>" + dhAgora()
        + "</dhEmi><tpNF>1</tpNF><vNF>150.50</vNF><digVal>bm92ZW50YWUgbm92ZSBiYXNlNjQ9PT0=</digVal><dhRecbto>"
        + dhAgora() + "</dhRecbto><nProt>135240000000001</nProt><cSitNFe>" + QByteArray::number(cSit)
        + "</cSitNFe></resNFe>";
}

QByteArray AutoridadeDFe::resumoEvento(const QString &chave, const QString &cnpjAutor, const QByteArray &tpEvento,
                                       int nSeq, const QByteArray &xEvento)
{
    // xEvento is inserted without escaping, so the caller passes text that is already valid XML
    // content.
    return "<resEvento xmlns=\"" + kNsNFeAutoridade + "\" versao=\"1.01\"><cOrgao>91</cOrgao><CNPJ>" + cnpjAutor.toLatin1()
        + "</CNPJ><chNFe>" + chave.toLatin1() + "</chNFe><dhEvento>" + dhAgora() + "</dhEvento><tpEvento>" + tpEvento
        + "</tpEvento><nSeqEvento>" + QByteArray::number(nSeq) + "</nSeqEvento><xEvento>" + xEvento
        + "</xEvento><dhRecbto>" + dhAgora() + "</dhRecbto><nProt>891240000000001</nProt></resEvento>";
}

QString AutoridadeDFe::ultimoNSU() const
{
    std::lock_guard<std::mutex> g(m);
    // With nothing published this is fifteen zeros.
    return QString::fromLatin1(nsu15(itens.size()));
}

void AutoridadeDFe::esquecerConsultas()
{
    std::lock_guard<std::mutex> g(m);
    // Forgets the empty answers already given, so the next query at the end of the queue gets 137
    // again instead of 656, without an hour's wait.
    semNovidade.clear();
}

void AutoridadeDFe::responderChaveComoOutra(const QString &chave, const QString &outra)
{
    std::lock_guard<std::mutex> g(m);
    // Affects only queries by key, and is applied once: the replacement key is not itself looked
    // up for a further replacement.
    chavesTrocadas[chave.toLatin1()] = outra.toLatin1();
}

void AutoridadeDFe::responderDistribuicaoDesde(qulonglong ult, int vezes)
{
    std::lock_guard<std::mutex> g(m);
    // The next `vezes` distNSU requests that ask from beyond `ult` are answered as if they had
    // asked from `ult`, so documents already delivered come again. Requests at or before `ult` do
    // not use up a turn.
    distribuicaoDesde = ult;
    distribuicaoAtrasada = vezes;
}

QByteArray AutoridadeDFe::distribuicao(const QByteArray &msg, const std::string &certificado, int &cStat)
{
    // Also the index limit for every lookup below; it stays correct because the caller holds the
    // mutex.
    const qulonglong max = itens.size();
    auto resposta = [&](int c, const QByteArray &motivo, qulonglong ult, const QByteArray &lote = QByteArray()) {
        cStat = c;
        return "<retDistDFeInt xmlns=\"" + kNsNFeAutoridade + "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cStat>"
            + QByteArray::number(c) + "</cStat><xMotivo>" + motivo + "</xMotivo><dhResp>" + dhAgora() + "</dhResp><ultNSU>"
            + nsu15(ult) + "</ultNSU><maxNSU>" + nsu15(max) + "</maxNSU>"
            + (lote.isEmpty() ? QByteArray() : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt>";
    };
    auto doc = [&](const Item &i) {
        return "<docZip NSU=\"" + i.nsu.toLatin1() + "\" schema=\"" + i.schema + "\">" + i.docZip + "</docZip>";
    };
    if (!validar(msg, "distDFeInt_v1.01.xsd").isEmpty())
        return resposta(215, "Rejeicao: Falha no schema XML", 0);
    // Compares only the first eight digits, searched anywhere in the certificate text:
    // 12345678000195 needs 12345678 there, so another branch of the same company is accepted.
    const QByteArray cnpj = campo(msg, "CNPJ").isEmpty() ? campo(msg, "CPF") : campo(msg, "CNPJ");
    if (certificado.find(cnpj.left(8).toStdString()) == std::string::npos)
        return resposta(593, "Rejeicao: CNPJ-Base consultado difere do CNPJ-Base do Certificado Digital", 0);

    if (tem(msg, "consNSU")) {
        const qulonglong n = campo(msg, "NSU").toULongLong();
        // Zero has to be refused before the lookup, since n - 1 would wrap around in an unsigned
        // type. This query neither checks nor changes the one-hour record kept for distNSU.
        if (n == 0 || n > max)
            return resposta(137, "Nenhum documento localizado", n);
        return resposta(138, "Documento localizado", n, doc(itens[n - 1]));
    }
    // The type is the outer loop, so a procNFe wins even when its resNFe was published earlier;
    // within a type the lowest NSU wins. The key is matched as plain text anywhere in the unpacked
    // document.
    if (tem(msg, "consChNFe")) {
        QByteArray chave = campo(msg, "chNFe");
        if (chavesTrocadas.count(chave)) chave = chavesTrocadas.at(chave);
        // the whole note when the store has it, its summary otherwise
        for (const char *tipo : {"procNFe", "resNFe"})
            for (const Item &i : itens)
                if (i.schema.startsWith(tipo) && i.conteudo.contains(chave))
                    return resposta(138, "Documento localizado", i.nsu.toULongLong(), doc(i));
        return resposta(137, "Nenhum documento localizado", 0);
    }
    qulonglong ult = campo(msg, "ultNSU").toULongLong();
    // Rewinding comes before the misuse check, so a rewound request is judged by the earlier
    // position and not by the one it sent.
    if (distribuicaoAtrasada > 0 && tem(msg, "distNSU") && ult > distribuicaoDesde) {
        --distribuicaoAtrasada;
        ult = distribuicaoDesde;
    }
    // Misuse means asking again from the same or a later position within an hour of an empty
    // answer, with still nothing new. With 60 documents, asking from 60 gives 137 and repeating it
    // gives 656; once document 61 is published, the same request gives 138. The 656 answer does
    // not restart the hour.
    auto it = semNovidade.find(cnpj);
    if (it != semNovidade.end() && it->second.first.secsTo(QDateTime::currentDateTimeUtc()) < 3600
        && ult >= it->second.second && ult >= max)
        return resposta(656,
                        "Rejeicao: Consumo Indevido (Deve ser aguardado 1 hora para efetuar nova solicitacao caso nao "
                        "existam mais documentos a serem pesquisados. Tente apos 1 hora)",
                        ult);
    if (ult >= max) {
        semNovidade[cnpj] = {QDateTime::currentDateTimeUtc(), ult};
        return resposta(137, "Nenhum documento localizado", ult);
    }
    // Delivering documents ends the waiting period. Otherwise a client that had been told 137 at
    // 60 and then fetched 61 would get 656, not 137, on its next query from 61.
    semNovidade.erase(cnpj);
    QByteArray lote;
    qulonglong ultimo = ult;
    // At most 50 documents go in a batch, and ultNSU tells the client where to continue. With 60
    // stored, asking from 0 brings 1 to 50 and asking from 50 brings 51 to 60.
    for (qulonglong n = ult + 1; n <= max && n <= ult + 50; ++n) {
        lote += doc(itens[n - 1]);
        ultimo = n;
    }
    return resposta(138, "Documento(s) localizado(s)", ultimo, lote);
}

// --- registry ---------------------------------------------------------------------------------------

void AutoridadeDFe::cadastrar(const Contribuinte &c)
{
    std::lock_guard<std::mutex> g(m);
    // Duplicates are not checked: a second record with the same UF and CNPJ turns a search for
    // them into a 112.
    contribuintes.push_back(c);
}

QByteArray AutoridadeDFe::cadastro(const QByteArray &msg, int &cStat)
{
    const QByteArray uf = campo(msg, "UF");
    const QByteArray ie = campo(msg, "IE"), cnpj = campo(msg, "CNPJ"), cpf = campo(msg, "CPF");
    // The answer echoes the search argument, with IE before CNPJ before CPF. The filter in the
    // loop below follows the same precedence, and the two must stay in step.
    QByteArray arg = !ie.isEmpty() ? "<IE>" + ie + "</IE>"
        : !cnpj.isEmpty()          ? "<CNPJ>" + cnpj + "</CNPJ>"
        : !cpf.isEmpty()           ? "<CPF>" + cpf + "</CPF>"
                                   : QByteArray("<IE>ISENTO</IE>");
    // Worked out before validation because even a rejected request needs a UF in its answer;
    // anything but two capital letters is replaced by SP.
    const QByteArray ufResp = QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(QString::fromLatin1(uf)).hasMatch()
        ? uf
        : QByteArray("SP");
    auto resposta = [&](int c, const QByteArray &motivo, const QByteArray &cads = QByteArray()) {
        cStat = c;
        return "<retConsCad xmlns=\"" + kNsNFeAutoridade + "\" versao=\"2.00\"><infCons><verAplic>QVR-AUT-1.0</verAplic><cStat>"
            + QByteArray::number(c) + "</cStat><xMotivo>" + motivo + "</xMotivo><UF>" + ufResp + "</UF>" + arg
            + "<dhCons>" + dhAgora() + "</dhCons><cUF>" + QByteArray::number(ufResp == "MT" ? 51 : 35) + "</cUF>" + cads
            + "</infCons></retConsCad>";
    };
    if (!validar(msg, "consCad_v2.00.xsd").isEmpty()) {
        // The fields of a request that failed the schema are not echoed, as they could make the
        // answer invalid too. The lambda captures arg by reference, so this change reaches it.
        arg = "<IE>ISENTO</IE>";
        return resposta(215, "Rejeicao: Falha no schema XML");
    }
    // Checked even when the search goes by IE, and before the lookup, so a wrong check digit gives
    // 258 and not the 259 of an unknown taxpayer.
    if (!cnpj.isEmpty() && !cnpjValido(cnpj))
        return resposta(258, "Rejeicao: CNPJ da consulta invalido");
    QByteArray cads;
    int n = 0;
    for (const Contribuinte &c : contribuintes) {
        if (c.UF.toLatin1() != uf)
            continue;
        if (!(!ie.isEmpty() ? c.IE.toLatin1() == ie : !cnpj.isEmpty() ? c.CNPJ.toLatin1() == cnpj : c.CPF.toLatin1() == cpf))
            continue;
        ++n;
        // Leaves out an element with no value instead of writing it empty, as happens with the
        // street and CEP of the MT company.
        auto opc = [](const char *tag, const QString &v) {
            return v.isEmpty() ? QByteArray() : QByteArray("<") + tag + ">" + v.toUtf8() + "</" + tag + ">";
        };
        cads += "<infCad><IE>" + c.IE.toLatin1() + "</IE>"
            + (c.CNPJ.isEmpty() ? "<CPF>" + c.CPF.toLatin1() + "</CPF>" : "<CNPJ>" + c.CNPJ.toLatin1() + "</CNPJ>")
            + "<UF>" + c.UF.toLatin1() + "</UF><cSit>" + QByteArray::number(c.cSit) + "</cSit><indCredNFe>"
            + QByteArray::number(c.indCredNFe) + "</indCredNFe><indCredCTe>" + QByteArray::number(c.indCredCTe)
            + "</indCredCTe><xNome>" + c.xNome.toUtf8() + "</xNome>" + opc("xFant", c.xFant)
            + "<xRegApur>NORMAL</xRegApur>" + opc("CNAE", c.CNAE) + "<dIniAtiv>2010-03-01</dIniAtiv>"
            + "<dUltSit>2020-01-15</dUltSit>"
            + "<ender>" + opc("xLgr", c.xLgr) + opc("nro", c.nro) + opc("xBairro", c.xBairro) + opc("cMun", c.cMun)
            + opc("xMun", c.xMun) + opc("CEP", c.CEP) + "</ender></infCad>";
    }
    // The same status serves searches by IE and CPF, and a company that exists but in a different
    // UF from the one asked.
    if (n == 0)
        return resposta(259, "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF");
    return n == 1 ? resposta(111, "Consulta cadastro com uma ocorrencia", cads)
                  : resposta(112, "Consulta cadastro com mais de uma ocorrencia", cads);
}

std::map<int, QString> AutoridadeDFe::cscsAtivos() const
{
    std::lock_guard<std::mutex> g(m);
    // Returns a copy made under the lock, so later requests do not change what the caller holds.
    return cscs;
}

// --- CSC --------------------------------------------------------------------------------------------

QByteArray AutoridadeDFe::csc(const QByteArray &msg, int &cStat)
{
    const QByteArray op = campo(msg, "indOp");
    // The list is read when the lambda is called, so a code generated just before is included. Ids
    // are written with six digits, 7 as 000007.
    auto resposta = [&](int c, const QByteArray &motivo, bool listar) {
        cStat = c;
        QByteArray dados;
        if (listar)
            for (const auto &[id, cod] : cscs)
                dados += "<dadosCsc><idCsc>" + nsu15(static_cast<qulonglong>(id)).right(6) + "</idCsc><codigoCsc>"
                    + cod.toLatin1() + "</codigoCsc></dadosCsc>";
        return "<retAdmCscNFCe xmlns=\"" + kNsNFeAutoridade + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>"
            + (op.isEmpty() ? QByteArray("1") : op) + "</indOp><cStat>" + QByteArray::number(c) + "</cStat><xMotivo>"
            + motivo + "</xMotivo>" + dados + "</retAdmCscNFCe>";
    };
    // no official schema of this message is published with the package: its layout is checked here
    const bool raizOk = QRegularExpression(QStringLiteral("^[0-9]{8}$"))
                            .match(QString::fromLatin1(campo(msg, "raizCNPJ")))
                            .hasMatch();
    const bool revoga = op == "3";
    // dadosCsc must be present for a revocation and absent for the other operations, which the
    // single inequality covers both ways. The version and namespace are compared as exact text, so
    // single quotes around them are rejected.
    if (!raizOk || (op != "1" && op != "2" && !revoga) || revoga != tem(msg, "dadosCsc")
        || !msg.contains("versao=\"1.00\"") || !msg.contains("xmlns=\"" + kNsNFeAutoridade + "\""))
        return resposta(215, "Rejeicao: Falha no schema XML", false);
    if (op == "1")
        return resposta(150, "Consulta de CSC realizada com sucesso", true);
    if (op == "2") {
        // At the limit nothing is generated and the current codes are listed instead; revoking one
        // makes room for the next request.
        if (cscs.size() >= 2)
            return resposta(153, "Limite de CSC ativos atingido: retornados os CSC ativos", true);
        // The number serves as both id and suffix, padded to six digits: 12 gives a code ending in
        // 000012. It only increases, so a revoked id is not handed out again by this step.
        cscs[proximoCsc] = QStringLiteral("QVRNOVOCSC%1").arg(proximoCsc, 6, 10, QLatin1Char('0'));
        ++proximoCsc;
        return resposta(151, "Novo CSC gerado com sucesso", true);
    }
    const int id = campo(msg, "idCsc").toInt();
    auto it = cscs.find(id);
    // The length is checked on the text because toInt drops leading zeros: "7" and "000007" both
    // give 7, but only the second is accepted. The code must match too, so an id alone cannot
    // revoke.
    if (campo(msg, "idCsc").size() != 6 || it == cscs.end() || it->second.toLatin1() != campo(msg, "codigoCsc"))
        return resposta(154, "Rejeicao: CSC informado inexistente ou nao confere", false);
    cscs.erase(it);
    return resposta(152, "CSC revogado com sucesso", false);
}

} // namespace qvrtest
