/*
 * Writes the national-standard XML for a service invoice and for its cancellation request, and
 * reads back the key, number and DPS identifier from the service's XML. The writers first build
 * the identifier, which already refuses a bad number, municipality, CNPJ, series or key, and then
 * pass one stream writer through the helpers, each adding its own section in the layout's
 * sequence. Small converters normalise text, digits, codes and dates on the way. Data that cannot
 * be expressed in the standard throws a message for the user, and because the output is a local
 * buffer, no partial document is returned. The readers do not throw: what they cannot find stays
 * empty.
 */
#include "invoicing/nfse/nacional/dps.h"
#include "fiscal/framework/regime_tributario.h"

#include "platform/exception.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace nfse::nacional {

namespace {

// Keeps ASCII digits only. QChar::isDigit also accepts the digits of other scripts, hence the
// second test. Masks vanish here, so a formatted CNPJ and a bare one give the same result.
QString digitosNacional(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128) r += c;
    return r;
}

// The layout's free texts hold Latin-1 only, on one line, without spaces at either end.
QString textoNacional(const QString& s, int maximo)
{
    // Control characters become spaces rather than being dropped, so that a line break does not
    // join two words. Each UTF-16 unit above Latin-1 becomes a question mark, which makes two for
    // a character stored as a surrogate pair.
    QString r;
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) r += QLatin1Char(' ');
        else if (c.unicode() > 0xff) r += QLatin1Char('?');
        else r += c;
    }
    // Runs of spaces collapse before the cut, so they do not use up the limit. The second trim is
    // for a cut that falls right after a word: "a b c" limited to 4 is "a b " and ends as "a b".
    return r.simplified().left(maximo).trimmed();
}

QString valorNacional(Currency c) { return c.toString(2); }

QString dataHoraNacional(const QDateTime& quando)
{
    // A missing moment is taken as now, so this date is never blank.
    QDateTime t = quando.isValid() ? quando : QDateTime::currentDateTime();
    int offset = t.offsetFromUtc();
    // The layout writes whole hours only.
    if (offset % 3600) {
        // For an offset such as +05:30 the same instant is rewritten at -03:00: 12:00+05:30
        // becomes 03:30-03:00. Changing only the suffix would name another moment, so the clock is
        // converted too.
        offset = -3 * 3600;
        t = t.toOffsetFromUtc(offset);
    }
    // The sign is written apart from the absolute value, so that the padding gives "-03:00" for
    // -10800 seconds; zero is written as "+00:00".
    const int h = offset / 3600;
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:00").arg(h < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(h), 2, 10, QLatin1Char('0'));
}

// The entry's special regime ("0" to "6") as the standard's Simples option and special regime.
struct RegimeNacional {
    const char* entrada;
    const char* opSimpNac;
    const char* regEspTrib;
};
// The entry's codes do not line up with the standard's, so both must be looked up: entry "3" gives
// option "1" and special regime "6". The first row is also the fallback for an unknown code and
// has to stay first.
constexpr RegimeNacional kRegimesNacional[] = {
    {"0", "1", "0"},  // Nenhum
    {"1", "1", "3"},  // Micro empresa Municipal
    {"2", "1", "2"},  // Estimativa
    {"3", "1", "6"},  // Sociedade de profissionais
    {"4", "1", "1"},  // Cooperativa: ato cooperado
    {"5", "2", "0"},  // Micro empresário individual: MEI
    {"6", "3", "0"},  // Micro empresário e empresa de pequeno porte: ME/EPP
};

const RegimeNacional& regimeNacional(const QString& regime)
{
    for (const RegimeNacional& r : kRegimesNacional)
        if (regime == QLatin1String(r.entrada)) return r;
    // An empty or unknown regime is treated as none instead of stopping the document.
    return kRegimesNacional[0];
}

// The nature of the operation as the ISSQN's taxation: 1 taxable, 4 immunity.
QString tributacaoNacional(const QString& natureza)
{
    // Only the start of the text is compared, without regard to case, so whatever follows
    // "Tributação" or "Imune" makes no difference. Any other nature throws rather than being sent
    // under a taxation that does not fit it.
    const QString n = natureza.trimmed();
    if (n.startsWith(QStringLiteral("Tributação"), Qt::CaseInsensitive)) return QStringLiteral("1");
    if (n.startsWith(QStringLiteral("Imune"), Qt::CaseInsensitive)) return QStringLiteral("4");
    throw ::Exception(QStringLiteral("A natureza da operação \"%1\" não tem correspondente direto no padrão nacional da NFS-e "
                                     "(isenção e exigibilidade suspensa pedem o benefício ou o processo, que esta versão não informa).")
                          .arg(n));
}

// The national taxation code: item, subitem (of the service list) and "01" as the national detail.
QString codigoTributacaoNacional(const QString& codigo)
{
    // The steps build on each other: "7.02" gives "702", then "0702", then "070201", while "14.01"
    // goes straight from "1401" to "140101". The zero must come first, as only a four-digit code
    // receives the detail. Six digits pass unchanged, and any other length throws.
    QString d = digitosNacional(codigo);
    if (d.size() == 3) d.prepend(QLatin1Char('0'));
    if (d.size() == 4) d += QStringLiteral("01");
    if (d.size() != 6)
        throw ::Exception(QStringLiteral("O código do serviço \"%1\" não é item e subitem da lista de serviços (4 ou 6 dígitos) "
                                         "como o padrão nacional da NFS-e pede.")
                              .arg(codigo));
    return d;
}

// Comparing the text with its own digits refuses letters and punctuation: " 1 " is accepted as
// "1", "A1" is not. The limit of 5 also keeps the padded series in IdDps at its fixed width.
QString serieNacional(const QString& serie)
{
    const QString s = serie.trimmed();
    if (s.isEmpty() || s.size() > 5 || digitosNacional(s) != s)
        throw ::Exception(QStringLiteral("A série \"%1\" não serve ao padrão nacional da NFS-e: use de 1 a 5 dígitos.").arg(s));
    return s;
}

// Used for the identifier, the provider's section and the author of a cancellation, so the three
// carry the same 14 digits whatever mask the parameters hold.
QString cnpjPrestador(const DadosRps& d)
{
    const QString cnpj = digitosNacional(d.prestador.cnpj);
    if (cnpj.size() != 14) throw ::Exception(QStringLiteral("O CNPJ do emitente não está configurado nos Parametros Gerais."));
    return cnpj;
}

// `oque` only completes the error message, telling the user which of the municipalities is wrong.
QString municipioNacional(const QString& codigo, const QString& oque)
{
    const QString m = digitosNacional(codigo);
    if (m.size() != 7) throw ::Exception(QStringLiteral("O código IBGE %1 deve ter 7 dígitos (\"%2\").").arg(oque, codigo));
    return m;
}

// For optional elements: an empty value leaves the element out instead of writing an empty tag.
// Required ones call writeTextElement directly.
void elementoNacional(QXmlStreamWriter& w, const QString& nome, const QString& v)
{
    if (!v.isEmpty()) w.writeTextElement(nome, v);
}

void prestadorNacional(QXmlStreamWriter& w, const DadosRps& d)
{
    w.writeStartElement(QStringLiteral("prest"));
    w.writeTextElement(QStringLiteral("CNPJ"), cnpjPrestador(d));
    elementoNacional(w, QStringLiteral("IM"), textoNacional(d.prestador.inscricaoMunicipal, 15));
    // The emitter's name and address are the service's own records: not written when it is the provider.
    const RegimeNacional& r = regimeNacional(d.regime);
    w.writeStartElement(QStringLiteral("regTrib"));
    // the Simples option is the emitter's tax regime where the parameters hold it, else the entry's
    const regimetributario::LinhaRegime* crt = regimetributario::Regime(d.prestador.regimeCrt);
    // The pointer is null when the emitter's regime is not found, and then the option paired with
    // the entry's regime is used. The special regime just below comes from the entry in both
    // cases.
    w.writeTextElement(QStringLiteral("opSimpNac"), crt ? crt->nfse.toString() : QString::fromLatin1(r.opSimpNac));
    w.writeTextElement(QStringLiteral("regEspTrib"), QString::fromLatin1(r.regEspTrib));
    w.writeEndElement();
    w.writeEndElement();
}

void tomadorNacional(QXmlStreamWriter& w, const DadosRps& d)
{
    const TomadorRps& t = d.tomador;
    // Whether there is a taker depends on the digit counts alone. Without 14 or 11 digits the
    // whole section is skipped, name and e-mail included; with both documents present, the CNPJ is
    // the one written.
    const QString cnpj = digitosNacional(t.cnpj), cpf = digitosNacional(t.cpf);
    // The consumer without a document is no taker of the DPS.
    if (cnpj.size() != 14 && cpf.size() != 11) return;
    w.writeStartElement(QStringLiteral("toma"));
    if (cnpj.size() == 14) w.writeTextElement(QStringLiteral("CNPJ"), cnpj);
    else w.writeTextElement(QStringLiteral("CPF"), cpf);
    elementoNacional(w, QStringLiteral("IM"), textoNacional(t.inscricaoMunicipal, 15));
    const QString nome = textoNacional(t.razaoSocial, 300);
    // Once the section is open the name is written in every case, so a blank one gets a generic
    // text.
    w.writeTextElement(QStringLiteral("xNome"), nome.isEmpty() ? QStringLiteral("CONSUMIDOR") : nome);
    const QString fone = digitosNacional(t.telefone);
    // A phone of unsuitable length is left out rather than refusing the invoice over an optional
    // detail.
    if (fone.size() >= 6 && fone.size() <= 20) w.writeTextElement(QStringLiteral("fone"), fone);
    elementoNacional(w, QStringLiteral("email"), textoNacional(t.email, 80));
    w.writeEndElement();
}

void servicoNacional(QXmlStreamWriter& w, const DadosRps& d)
{
    w.writeStartElement(QStringLiteral("serv"));
    w.writeStartElement(QStringLiteral("locPrest"));
    w.writeTextElement(QStringLiteral("cLocPrestacao"), municipioNacional(d.codigoCidadeServico, QStringLiteral("do local da prestação")));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("cServ"));
    w.writeTextElement(QStringLiteral("cTribNac"), codigoTributacaoNacional(d.codigoServicoMunicipio));
    QStringList linhas;
    // All the lines are folded into the one description. The three values go into a single arg
    // call, so a "%2" typed in a service's description is not taken for a placeholder.
    for (const ItemRps& i : d.itens)
        linhas << QStringLiteral("%1 (%2 x %3)").arg(i.descricao, i.quantidade.toStringBR(2), i.valorUnitario.toStringBR(2));
    const QString descricao = textoNacional(linhas.join(QStringLiteral("; ")), 2000);
    // Each line contributes at least its brackets, so an empty description means the invoice has
    // no service lines.
    if (descricao.isEmpty()) throw ::Exception(QStringLiteral("A nota de serviço %1 não tem serviços.").arg(d.numero));
    w.writeTextElement(QStringLiteral("xDescServ"), descricao);
    w.writeEndElement();
    const QString obs = textoNacional(d.observacoes.join(QStringLiteral("; ")), 2000);
    if (!obs.isEmpty()) {
        w.writeStartElement(QStringLiteral("infoCompl"));
        w.writeTextElement(QStringLiteral("xInfComp"), obs);
        w.writeEndElement();
    }
    w.writeEndElement();
}

void valoresNacional(QXmlStreamWriter& w, const DadosRps& d)
{
    const ValoresRps& v = d.valores;
    const Currency zero;
    w.writeStartElement(QStringLiteral("valores"));
    w.writeStartElement(QStringLiteral("vServPrest"));
    w.writeTextElement(QStringLiteral("vServ"), valorNacional(v.servicos));
    w.writeEndElement();
    // The group opens only when one of the discounts is above zero, so it never stands empty; the
    // deductions below follow the same rule.
    if (v.descontoIncondicionado > zero || v.descontoCondicionado > zero) {
        w.writeStartElement(QStringLiteral("vDescCondIncond"));
        if (v.descontoIncondicionado > zero) w.writeTextElement(QStringLiteral("vDescIncond"), valorNacional(v.descontoIncondicionado));
        if (v.descontoCondicionado > zero) w.writeTextElement(QStringLiteral("vDescCond"), valorNacional(v.descontoCondicionado));
        w.writeEndElement();
    }
    if (v.deducoes > zero) {
        w.writeStartElement(QStringLiteral("vDedRed"));
        w.writeTextElement(QStringLiteral("vDR"), valorNacional(v.deducoes));
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("trib"));
    w.writeStartElement(QStringLiteral("tribMun"));
    const QString tributacao = tributacaoNacional(d.natureza);
    w.writeTextElement(QStringLiteral("tribISSQN"), tributacao);
    // The rate goes out only for a taxable operation and only above zero; under immunity it is
    // omitted even if the invoice holds one. A rate of 9.99 is written, and 10 stops the document.
    if (tributacao == QLatin1String("1") && v.aliquota > zero) {
        if (v.aliquota >= Currency::fromInt(10)) throw ::Exception(QStringLiteral("Alíquota do ISS acima de 9,99%: %1").arg(v.aliquota.toStringBR(2)));
        w.writeTextElement(QStringLiteral("pAliq"), valorNacional(v.aliquota));
    }
    w.writeTextElement(QStringLiteral("tpRetISSQN"), v.retido ? QStringLiteral("2") : QStringLiteral("1"));
    w.writeEndElement();

    const bool pisCofins = d.aliquotaPis > zero || d.aliquotaCofins > zero;
    // Computed ahead so that the federal group is not opened for nothing. With withholding on, no
    // PIS or Cofins rate and an IR of 15.00, the group holds only vRetIRRF; with withholding off,
    // INSS, IR and CSLL do not open it by themselves.
    const bool retencoes = v.reterFederais && (v.inss > zero || v.ir > zero || v.csll > zero);
    if (pisCofins || retencoes) {
        w.writeStartElement(QStringLiteral("tribFed"));
        // This depends on the rates, not on the amounts: a rate in either tax writes the whole
        // block, with the other tax's rate and value written as they stand.
        if (pisCofins) {
            if (d.aliquotaPis >= Currency::fromInt(100) || d.aliquotaCofins >= Currency::fromInt(100))
                throw ::Exception(QStringLiteral("Alíquota de PIS ou COFINS acima de 99,99%."));
            w.writeStartElement(QStringLiteral("piscofins"));
            w.writeTextElement(QStringLiteral("CST"), QStringLiteral("01"));
            w.writeTextElement(QStringLiteral("vBCPisCofins"), valorNacional(v.baseCalculo));
            w.writeTextElement(QStringLiteral("pAliqPis"), valorNacional(d.aliquotaPis));
            w.writeTextElement(QStringLiteral("pAliqCofins"), valorNacional(d.aliquotaCofins));
            w.writeTextElement(QStringLiteral("vPis"), valorNacional(v.pis));
            w.writeTextElement(QStringLiteral("vCofins"), valorNacional(v.cofins));
            // The invoice has a single switch for federal withholding, so this answer covers PIS
            // and Cofins together and agrees with the withheld amounts below.
            w.writeTextElement(QStringLiteral("tpRetPisCofins"), v.reterFederais ? QStringLiteral("1") : QStringLiteral("2"));
            w.writeEndElement();
        }
        if (v.reterFederais) {
            if (v.inss > zero) w.writeTextElement(QStringLiteral("vRetCP"), valorNacional(v.inss));
            if (v.ir > zero) w.writeTextElement(QStringLiteral("vRetIRRF"), valorNacional(v.ir));
            if (v.csll > zero) w.writeTextElement(QStringLiteral("vRetCSLL"), valorNacional(v.csll));
        }
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("totTrib"));
    w.writeTextElement(QStringLiteral("indTotTrib"), QStringLiteral("0"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

QString versaoAplicativo(const ParametrosDps& p)
{
    // The name is cut to 20 characters, and a blank one is replaced by a fixed text so that the
    // element is never empty.
    const QString v = textoNacional(p.versaoAplicativo, 20);
    return v.isEmpty() ? QStringLiteral("QVR") : v;
}

}  // namespace

QString IdDps(const DadosRps& d)
{
    // The total length is fixed: 3 letters, 7 digits of municipality, 1 digit, 14 of CNPJ, 5 of
    // series and 15 of number make 45. Series "1" and number 123 end it with "00001" and
    // "000000000000123", while the document's own elements carry the same two values without
    // padding.
    if (d.numero <= 0) throw ::Exception(QStringLiteral("A nota de serviço não tem número."));
    return QStringLiteral("DPS") + municipioNacional(d.prestador.codigoMunicipio, QStringLiteral("do município do emitente")) +
           QStringLiteral("2") + cnpjPrestador(d) + serieNacional(d.serie).rightJustified(5, QLatin1Char('0')) +
           QString::number(d.numero).rightJustified(15, QLatin1Char('0'));
}

QByteArray EscreverDps(const DadosRps& d, const ParametrosDps& p)
{
    // Built before anything is written, so the number, municipality, CNPJ and series are checked
    // first.
    const QString id = IdDps(d);
    if (!d.emissao.isValid()) throw ::Exception(QStringLiteral("A nota de serviço %1 não tem data de emissão.").arg(d.numero));
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("DPS"));
    // The namespace and the attributes must come right after their start element, because the
    // stream writer takes no attribute once content has begun. The child elements carry no prefix
    // and fall under this default namespace.
    w.writeDefaultNamespace(kNamespaceNacional);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
    w.writeStartElement(QStringLiteral("infDPS"));
    w.writeAttribute(QStringLiteral("Id"), id);
    w.writeTextElement(QStringLiteral("tpAmb"), p.producao ? QStringLiteral("1") : QStringLiteral("2"));
    // Two different dates are sent: the moment of issue comes from the parameters, or is the
    // present time when unset, and dCompet below is the invoice's own date.
    w.writeTextElement(QStringLiteral("dhEmi"), dataHoraNacional(p.emissao));
    w.writeTextElement(QStringLiteral("verAplic"), versaoAplicativo(p));
    w.writeTextElement(QStringLiteral("serie"), serieNacional(d.serie));
    w.writeTextElement(QStringLiteral("nDPS"), QString::number(d.numero));
    w.writeTextElement(QStringLiteral("dCompet"), d.emissao.toString(QStringLiteral("yyyy-MM-dd")));
    w.writeTextElement(QStringLiteral("tpEmit"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("cLocEmi"), municipioNacional(d.prestador.codigoMunicipio, QStringLiteral("do município do emitente")));
    prestadorNacional(w, d);
    tomadorNacional(w, d);
    servicoNacional(w, d);
    valoresNacional(w, d);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

QString IdPedidoCancelamento(const QString& chave)
{
    // The key is accepted with separators as long as 50 digits remain. The result has 62
    // characters: 3 letters, the key, the event code and a three-digit sequence. That event code
    // also names the e101101 element of the request, so the two change together.
    const QString k = digitosNacional(chave);
    if (k.size() != 50) throw ::Exception(QStringLiteral("Chave de acesso da NFS-e inválida: \"%1\".").arg(chave));
    return QStringLiteral("PRE") + k + QStringLiteral("101101") + QStringLiteral("001");
}

QByteArray EscreverPedidoCancelamento(const DadosRps& d, const QString& chave, const QString& codigo, const ParametrosDps& p)
{
    static const struct {
        const char* codigo;
        const char* motivo;
    } motivos[] = {{"1", "Erro na emissão da NFS-e"}, {"2", "Serviço não prestado"}, {"9", "Cancelamento pedido pelo emitente"}};
    const char* motivo = nullptr;
    // The loop also validates: `motivo` stays null unless the code is one of those listed, and the
    // refusal comes before any XML is written.
    for (const auto& m : motivos)
        if (codigo.trimmed() == QLatin1String(m.codigo)) motivo = m.motivo;
    if (!motivo) throw ::Exception(QStringLiteral("Código de cancelamento da NFS-e inválido: \"%1\".").arg(codigo));
    const QString id = IdPedidoCancelamento(chave);
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("pedRegEvento"));
    w.writeDefaultNamespace(kNamespaceNacional);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
    w.writeStartElement(QStringLiteral("infPedReg"));
    w.writeAttribute(QStringLiteral("Id"), id);
    w.writeTextElement(QStringLiteral("tpAmb"), p.producao ? QStringLiteral("1") : QStringLiteral("2"));
    w.writeTextElement(QStringLiteral("verAplic"), versaoAplicativo(p));
    w.writeTextElement(QStringLiteral("dhEvento"), dataHoraNacional(p.emissao));
    w.writeTextElement(QStringLiteral("CNPJAutor"), cnpjPrestador(d));
    // The digits alone are written, as in the identifier, so both carry the same key even if it
    // was given with separators.
    w.writeTextElement(QStringLiteral("chNFSe"), digitosNacional(chave));
    w.writeTextElement(QStringLiteral("nPedRegEvento"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("e101101"));
    w.writeTextElement(QStringLiteral("xDesc"), QStringLiteral("Cancelamento de NFS-e"));
    w.writeTextElement(QStringLiteral("cMotivo"), codigo.trimmed());
    w.writeTextElement(QStringLiteral("xMotivo"), QString::fromUtf8(motivo));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

NFSeLida LerNFSe(const QByteArray& xml)
{
    NFSeLida n;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        // False means an end tag, the end of the document or an error, and the outer loop decides
        // whether to go on. Malformed XML makes atEnd true, so what was read up to there is
        // returned. Names are compared without their namespace.
        if (!r.readNextStartElement()) continue;
        if (r.name() == QLatin1String("infNFSe")) {
            const QString id = r.attributes().value(QStringLiteral("Id")).toString();
            // The key is the Id without its "NFS" prefix; an Id that starts otherwise leaves the
            // key empty.
            if (id.startsWith(QLatin1String("NFS"))) n.chave = id.mid(3);
        } else if (r.name() == QLatin1String("nNFSe") && n.numero.isEmpty()) {
            n.numero = r.readElementText().trimmed();
        } else if (r.name() == QLatin1String("DPS")) {
            // The Id has to be taken while the reader still stands on infDPS. Skipping that
            // element afterwards keeps the DPS's own contents from being examined as if they
            // belonged to the NFS-e.
            if (r.readNextStartElement() && r.name() == QLatin1String("infDPS") && n.idDps.isEmpty())
                n.idDps = r.attributes().value(QStringLiteral("Id")).toString();
            r.skipCurrentElement();
        }
    }
    return n;
}

QString ChaveDoEvento(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    // Each call steps into the next start tag, so the key is found at whatever depth it sits, and
    // the first one is returned. The result is empty when there is none or the XML breaks before
    // it.
    while (!r.atEnd())
        if (r.readNextStartElement() && r.name() == QLatin1String("chNFSe")) return r.readElementText().trimmed();
    return {};
}

}  // namespace nfse::nacional
