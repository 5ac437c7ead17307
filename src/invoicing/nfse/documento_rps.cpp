/*
 * Carries the RPS of a service invoice between database rows, a DadosRps in memory and XML.
 * LerDadosRps fills the struct from the invoice, its lines, the customer register and the
 * station's parameters; EscreverRpsXml turns it into XML and LerRpsXml turns that back. Reading
 * the rows is lenient, with blanks and zeros for absent values, while reading XML throws on a
 * wrong root, a bad amount or a missing number. EscreverLoteRps uses both directions: it parses
 * finished documents and writes them again inside one batch. The element names stand in writer and
 * reader alike, so a change in one needs the same in the other.
 */
#include "invoicing/nfse/documento_rps.h"

#include "fiscal/framework/regime_tributario.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <map>

namespace nfse {

namespace {

// Drops punctuation and keeps the digits in order, so "12.345-678" becomes "12345678". Text
// without a digit gives an empty string.
QString digitosRps(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// Null and text that does not parse both give zero, so a bad amount in a row does not stop the
// reading; numRps is the strict counterpart for XML. The value is parsed from its text form, which
// stays exact when the query runs under HighPrecision.
Currency dinheiroRps(const QVariant& v)
{
    if (v.isNull()) return Currency();
    bool ok = false;
    const Currency c = Currency::fromString(v.toString().trimmed(), &ok);
    return ok ? c : Currency();
}

// Finds the column by name in the current row. A column the result lacks has index -1 and gives an
// empty string, the same answer as a null or blank value, so callers cannot tell these apart.
QString textoRps(const QSqlQuery& q, const char* coluna)
{
    const int i = q.record().indexOf(QString::fromLatin1(coluna));
    return i < 0 ? QString() : q.value(i).toString().trimmed();
}

// A parameter's 'S'/'N' as the document's 1 yes / 2 no; anything else is not informed.
QString simNaoRps(const QString& v)
{
    // Spaces and case do not matter: " s " gives "1" and "n" gives "2". The empty string for other
    // text makes the writer omit the element.
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("S") ? QStringLiteral("1") : t == QLatin1String("N") ? QStringLiteral("2") : QString();
}

// The amount counterpart of textoRps: a column missing from the result counts as zero, just as a
// null one does.
Currency valorRps(const QSqlQuery& q, const char* coluna)
{
    const int i = q.record().indexOf(QString::fromLatin1(coluna));
    return i < 0 ? Currency() : dinheiroRps(q.value(i));
}

// "1 - Micro empresa Municipal" -> "1"
QString codigoDoItemRps(const QString& item) { return item.section(QLatin1Char('-'), 0, 0).trimmed(); }

// Amounts go out with a fixed two places; rates and quantities go through taxaRps instead, because
// two places could cut them.
QString decRps(Currency c, int casas = 2) { return c.toString(casas); }

// Four places cut to the shortest form that keeps the value ("2.5000" -> "2.50", "0.6500" -> "0.65").
QString taxaRps(Currency c)
{
    QString s = c.toString(4);
    // The dot and two places after it make three characters, hence the limit. "2.5000" has 5
    // characters from the dot on, loses a zero twice and stops at "2.50"; "0.6525" does not end in
    // zero and stays whole.
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) >= 0 && s.size() - s.indexOf(QLatin1Char('.')) > 3)
        s.chop(1);
    return s;
}

// An empty optional value leaves no element at all, while an empty required one is written as an
// empty element. After reading back, both end as an empty text field, so the omission loses
// nothing.
void elementoRps(QXmlStreamWriter& w, const QString& nome, const QString& v, bool obrigatorio = false)
{
    if (v.isEmpty() && !obrigatorio) return;
    w.writeTextElement(nome, v);
}

// Appends one Rps element to a writer that already has its document and default namespace open. It
// starts no document itself, which is what lets EscreverRpsXml use it for a root and
// EscreverLoteRps for repeated children.
void escreverRps(QXmlStreamWriter& w, const DadosRps& d)
{
    w.writeStartElement(QStringLiteral("Rps"));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
    w.writeStartElement(QStringLiteral("Identificacao"));
    elementoRps(w, QStringLiteral("Numero"), QString::number(d.numero), true);
    elementoRps(w, QStringLiteral("Serie"), d.serie, true);
    elementoRps(w, QStringLiteral("Tipo"), d.tipo, true);
    elementoRps(w, QStringLiteral("DataEmissao"), d.emissao.toString(Qt::ISODate), true);
    elementoRps(w, QStringLiteral("Status"), d.status, true);
    w.writeEndElement();
    elementoRps(w, QStringLiteral("NaturezaOperacao"), d.natureza, true);
    elementoRps(w, QStringLiteral("RegimeEspecialTributacao"), d.regime);

    w.writeStartElement(QStringLiteral("Prestador"));
    elementoRps(w, QStringLiteral("Cnpj"), d.prestador.cnpj, true);
    elementoRps(w, QStringLiteral("InscricaoMunicipal"), d.prestador.inscricaoMunicipal);
    elementoRps(w, QStringLiteral("RazaoSocial"), d.prestador.razaoSocial, true);
    elementoRps(w, QStringLiteral("NomeFantasia"), d.prestador.nomeFantasia);
    elementoRps(w, QStringLiteral("CodigoMunicipio"), d.prestador.codigoMunicipio, true);
    elementoRps(w, QStringLiteral("Uf"), d.prestador.uf);
    // The derived answer is what travels. regimeCrt and simplesNacional are not written, so a
    // document read back has them empty and ConflitoOptanteSimples finds nothing to compare in it.
    elementoRps(w, QStringLiteral("OptanteSimplesNacional"), d.prestador.optanteSimples);
    elementoRps(w, QStringLiteral("IncentivadorCultural"), d.prestador.incentivadorCultural);
    w.writeEndElement();

    const TomadorRps& t = d.tomador;
    w.writeStartElement(QStringLiteral("Tomador"));
    elementoRps(w, QStringLiteral("Codigo"), QString::number(t.codigo), true);
    // The CNPJ wins when both are filled. With neither, the Cpf call drops its empty value and the
    // taker goes out without a document number.
    if (!t.cnpj.isEmpty())
        elementoRps(w, QStringLiteral("Cnpj"), t.cnpj);
    else
        elementoRps(w, QStringLiteral("Cpf"), t.cpf);
    elementoRps(w, QStringLiteral("InscricaoMunicipal"), t.inscricaoMunicipal);
    elementoRps(w, QStringLiteral("RazaoSocial"), t.razaoSocial, true);
    elementoRps(w, QStringLiteral("Logradouro"), t.logradouro);
    elementoRps(w, QStringLiteral("Numero"), t.numero);
    elementoRps(w, QStringLiteral("Bairro"), t.bairro);
    elementoRps(w, QStringLiteral("Cidade"), t.cidade);
    elementoRps(w, QStringLiteral("Uf"), t.uf);
    elementoRps(w, QStringLiteral("Cep"), t.cep);
    elementoRps(w, QStringLiteral("Telefone"), t.telefone);
    elementoRps(w, QStringLiteral("Email"), t.email);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("LocalPrestacao"));
    elementoRps(w, QStringLiteral("CodigoEstado"), d.codigoEstadoServico, true);
    elementoRps(w, QStringLiteral("CodigoMunicipio"), d.codigoCidadeServico, true);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Servico"));
    elementoRps(w, QStringLiteral("CodigoServicoMunicipio"), d.codigoServicoMunicipio);
    elementoRps(w, QStringLiteral("AliquotaPis"), taxaRps(d.aliquotaPis), true);
    elementoRps(w, QStringLiteral("AliquotaCofins"), taxaRps(d.aliquotaCofins), true);
    elementoRps(w, QStringLiteral("AliquotaIr"), taxaRps(d.aliquotaIr), true);
    for (const ItemRps& i : d.itens) {
        w.writeStartElement(QStringLiteral("Item"));
        elementoRps(w, QStringLiteral("Codigo"), i.codigo, true);
        elementoRps(w, QStringLiteral("Descricao"), i.descricao, true);
        elementoRps(w, QStringLiteral("ValorUnitario"), decRps(i.valorUnitario), true);
        // A quantity keeps up to four places, so 0.3333 survives, while the price and total beside
        // it are held to two.
        elementoRps(w, QStringLiteral("Quantidade"), taxaRps(i.quantidade), true);
        elementoRps(w, QStringLiteral("ValorTotal"), decRps(i.valorTotal), true);
        w.writeEndElement();
    }
    // One element per note, in list order; the reader appends them in the same order.
    for (const QString& o : d.observacoes) elementoRps(w, QStringLiteral("Observacao"), o, true);
    w.writeEndElement();

    const ValoresRps& v = d.valores;
    w.writeStartElement(QStringLiteral("Valores"));
    elementoRps(w, QStringLiteral("ValorServicos"), decRps(v.servicos), true);
    elementoRps(w, QStringLiteral("ValorDeducoes"), decRps(v.deducoes), true);
    elementoRps(w, QStringLiteral("DiscriminacaoDeducao"), v.discriminacaoDeducao);
    elementoRps(w, QStringLiteral("OutrasRetencoes"), decRps(v.outrasRetencoes), true);
    elementoRps(w, QStringLiteral("DescontoCondicionado"), decRps(v.descontoCondicionado), true);
    elementoRps(w, QStringLiteral("DescontoIncondicionado"), decRps(v.descontoIncondicionado), true);
    elementoRps(w, QStringLiteral("BaseCalculo"), decRps(v.baseCalculo), true);
    elementoRps(w, QStringLiteral("Aliquota"), taxaRps(v.aliquota), true);
    elementoRps(w, QStringLiteral("ValorIss"), decRps(v.iss), true);
    // Flags are written as "1" yes and "2" no, not as 1 and 0. The reader takes "1" as true and
    // other text as false.
    elementoRps(w, QStringLiteral("IssRetido"), v.retido ? QStringLiteral("1") : QStringLiteral("2"), true);
    elementoRps(w, QStringLiteral("ValorIssRetido"), decRps(v.issRetido), true);
    elementoRps(w, QStringLiteral("ValorPis"), decRps(v.pis), true);
    elementoRps(w, QStringLiteral("ValorCofins"), decRps(v.cofins), true);
    elementoRps(w, QStringLiteral("ValorInss"), decRps(v.inss), true);
    elementoRps(w, QStringLiteral("ValorIr"), decRps(v.ir), true);
    elementoRps(w, QStringLiteral("ValorCsll"), decRps(v.csll), true);
    elementoRps(w, QStringLiteral("ReterFederais"), v.reterFederais ? QStringLiteral("1") : QStringLiteral("2"), true);
    elementoRps(w, QStringLiteral("ValorLiquido"), decRps(v.liquido), true);
    w.writeEndElement();

    w.writeEndElement();
}

// Reads the children of the current element as name -> text, handing nested elements to `filho`.
void lerFilhosRps(QXmlStreamReader& r, const std::function<void(const QString& nome, QXmlStreamReader& r)>& filho)
{
    while (r.readNextStartElement()) filho(r.name().toString(), r);
}

// Reads the element through its end tag, as lerFilhosRps needs, and throws when the text is not an
// amount. A zero put in its place would pass unnoticed into the invoice's taxes.
Currency numRps(QXmlStreamReader& r)
{
    const QString t = r.readElementText();
    bool ok = false;
    const Currency c = Currency::fromString(t, &ok);
    if (!ok) throw ::Exception(QStringLiteral("Valor inválido no documento RPS: %1").arg(t));
    return c;
}

}  // namespace

// A missing invoice throws, but a missing customer or parameters row just leaves those fields
// blank. The required ones among them then go out as empty elements.
DadosRps LerDadosRps(QSqlDatabase db, int numero, int estacao)
{
    DadosRps d;
    QSqlQuery q(db);
    // Set before the query runs, so that decimal columns arrive as text and not as rounded
    // doubles.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}});
    if (!q.next()) throw ::Exception(QStringLiteral("Nota de serviço %1 não encontrada.").arg(numero));
    d.numero = numero;
    d.serie = textoRps(q, "serie");
    d.tipo = codigoDoItemRps(textoRps(q, "tipo"));
    // The stored text is like "0 - RPS", of which the part before the dash is kept. A blank type
    // counts as a plain RPS.
    if (d.tipo.isEmpty()) d.tipo = QStringLiteral("0");
    // A null date becomes an invalid QDate, whose text is empty, so DataEmissao is then written as
    // an empty element.
    d.emissao = q.value(q.record().indexOf(QStringLiteral("emissao"))).toDate();
    d.status = textoRps(q, "status_rps").isEmpty() ? QStringLiteral("0") : textoRps(q, "status_rps");
    d.natureza = textoRps(q, "natureza_operacao");
    d.regime = codigoDoItemRps(textoRps(q, "regime_especial_tributacao"));
    d.codigoEstadoServico = textoRps(q, "codigo_estado_servico");
    d.codigoCidadeServico = textoRps(q, "codigo_cidade_servico");
    d.codigoServicoMunicipio = textoRps(q, "codigo_servico_municipio");
    d.aliquotaPis = valorRps(q, "pis");
    d.aliquotaCofins = valorRps(q, "cofins");
    d.aliquotaIr = valorRps(q, "ir");
    for (int i = 1; i <= 8; ++i) {
        // The temporary byte array lives until the end of this full expression, so the pointer is
        // valid throughout the call. It must not be kept in a variable for later use.
        const QString o = textoRps(q, QStringLiteral("obs%1").arg(i).toLatin1().constData());
        if (!o.isEmpty()) d.observacoes << o;
    }
    ValoresRps& v = d.valores;
    v.servicos = valorRps(q, "valor_total_servicos");
    v.deducoes = valorRps(q, "valor_deducoes");
    v.outrasRetencoes = valorRps(q, "valor_outras_retencoes");
    v.descontoCondicionado = valorRps(q, "valor_desconto_condicionado");
    v.descontoIncondicionado = valorRps(q, "valor_desconto_incondicionado");
    v.baseCalculo = valorRps(q, "valor_base_calculo");
    v.aliquota = valorRps(q, "aliquota_iss");
    v.iss = valorRps(q, "valor_iss");
    // Null, blank and other text than "S" count as not withheld.
    v.retido = textoRps(q, "iss_retido") == QLatin1String("S");
    v.issRetido = valorRps(q, "valor_iss_retido");
    v.pis = valorRps(q, "valor_pis");
    v.cofins = valorRps(q, "valor_cofins");
    v.inss = valorRps(q, "valor_inss");
    v.ir = valorRps(q, "valor_ir");
    v.csll = valorRps(q, "valor_csll");
    v.liquido = valorRps(q, "valor_total_nfse");
    // A boolean may arrive as "true", "t" or "1" depending on how it was stored and fetched. Other
    // text, null included, means the federal taxes are not withheld.
    const QString reter = textoRps(q, "reter_impostos_federais").toLower();
    v.reterFederais = reter == QLatin1String("true") || reter == QLatin1String("t") || reter == QLatin1String("1");
    v.discriminacaoDeducao = textoRps(q, "discriminacao_deducao");
    // A blank customer code converts to 0, and 0 skips the register query below.
    d.tomador.codigo = textoRps(q, "codigo_cliente").toLongLong();
    d.tomador.razaoSocial = textoRps(q, "nome_cliente");

    QSqlQuery l(db);
    l.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Key order gives the items a stable sequence, the same one the entry lists them in.
    funcoes::Executa(l, QStringLiteral("SELECT codigo_servico, nome_servico, valor, qtd, valor_total FROM notaservico2 "
                                       "WHERE numero_servico = :pNum ORDER BY pk"),
                     {{QStringLiteral(":pNum"), numero}});
    // The braces fill ItemRps by position, so the SELECT's columns, these values and the struct's
    // members have to stay in the same order.
    while (l.next())
        d.itens.push_back({l.value(0).toString().trimmed(), l.value(1).toString().trimmed(), dinheiroRps(l.value(2)),
                           dinheiroRps(l.value(3)), dinheiroRps(l.value(4))});

    // The register completes the taker. If the customer is gone from it, the code and name kept on
    // the invoice still go out.
    if (d.tomador.codigo) {
        QSqlQuery c(db);
        funcoes::Executa(c, QStringLiteral("SELECT * FROM clientes WHERE codigo = :pCod"), {{QStringLiteral(":pCod"), d.tomador.codigo}});
        if (c.next()) {
            TomadorRps& t = d.tomador;
            // "F" takes the CPF; other values, blank included, take the CNPJ. Filling one of the
            // two keeps the rule that a taker has a single document.
            if (textoRps(c, "pessoa") == QLatin1String("F"))
                t.cpf = digitosRps(textoRps(c, "cpf"));
            else
                t.cnpj = digitosRps(textoRps(c, "cnpj"));
            // The name stored on the invoice has precedence, and the register's name fills in when
            // that one is blank.
            if (t.razaoSocial.isEmpty()) t.razaoSocial = textoRps(c, "nome");
            t.inscricaoMunicipal = textoRps(c, "inscricao_municipal");
            t.logradouro = textoRps(c, "endereco");
            t.numero = textoRps(c, "numero");
            t.bairro = textoRps(c, "bairro");
            t.cidade = textoRps(c, "nome_cidade");
            t.uf = textoRps(c, "nome_estado");
            t.cep = digitosRps(textoRps(c, "cep"));
            t.telefone = textoRps(c, "telefone");
            t.email = textoRps(c, "email");
        }
    }

    QSqlQuery p(db);
    // A station may have several rows; ordering by loja before the limit makes the choice
    // repeatable.
    funcoes::Executa(p, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":wE"), estacao}});
    if (p.next()) {
        d.prestador.cnpj = digitosRps(textoRps(p, "emitente_cnpj"));
        d.prestador.inscricaoMunicipal = textoRps(p, "emitente_im");
        d.prestador.razaoSocial = textoRps(p, "emitente_razaosocial");
        d.prestador.nomeFantasia = textoRps(p, "emitente_nomefantasia");
        d.prestador.codigoMunicipio = digitosRps(textoRps(p, "emitente_cod_cidade"));
        d.prestador.uf = textoRps(p, "emitente_uf");
        d.prestador.regimeCrt = textoRps(p, "geral_regimecrt");
        d.prestador.simplesNacional = textoRps(p, "nfse_simplesnacional").toUpper();
        // Derived from the two fields set just above, so it has to come after them.
        d.prestador.optanteSimples = OptanteSimplesRps(d.prestador.regimeCrt, d.prestador.simplesNacional);
        d.prestador.incentivadorCultural = simNaoRps(textoRps(p, "nfse_incentivadorcultural"));
    }
    return d;
}

QString OptanteSimplesRps(const QString& regimeCrt, const QString& simplesNacional)
{
    // A regime found in the table settles the answer and simplesNacional is not looked at: table
    // code "1" is not opting, "2" in this document, and other codes are opting, "1". An unknown or
    // blank regime falls back to the 'S'/'N' parameter.
    if (const regimetributario::LinhaRegime* r = regimetributario::Regime(regimeCrt))
        return r->nfse == u"1" ? QStringLiteral("2") : QStringLiteral("1");
    return simNaoRps(simplesNacional);
}

QString ConflitoOptanteSimples(const PrestadorRps& p)
{
    const regimetributario::LinhaRegime* r = regimetributario::Regime(p.regimeCrt);
    const QString informado = simNaoRps(p.simplesNacional);
    // The empty second argument keeps the parameter from being compared with itself. Say the
    // regime's table code is "1", so the answer is "2": a stored 'N' also gives "2" and agrees,
    // while 'S' gives "1" and brings the message below.
    if (!r || informado.isEmpty() || informado == OptanteSimplesRps(p.regimeCrt, QString())) return QString();
    return QStringLiteral("O parâmetro \"Optante Do Simples Nacional\" (%1) não confere com o Regime Tributário - CRT "
                          "(%2) dos parâmetros fiscais: corrija um dos dois antes de gerar a NFS-e.")
        .arg(informado == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não"), r->rotulo.toString());
}

QByteArray EscreverRpsXml(const DadosRps& d)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument(QStringLiteral("1.0"));
    // Declared before the first element so that it lands on the root and covers its children.
    // LerRpsXml refuses a root without this namespace.
    w.writeDefaultNamespace(kNamespaceRps);
    escreverRps(w, d);
    w.writeEndDocument();
    return saida;
}

// The count in Quantidade comes from the list itself; an empty list gives a batch with "0" and no
// documents.
QByteArray EscreverLoteRps(int numeroLote, const std::vector<QByteArray>& documentos)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeDefaultNamespace(kNamespaceRps);
    w.writeStartElement(QStringLiteral("LoteRps"));
    w.writeAttribute(QStringLiteral("NumeroLote"), QString::number(numeroLote));
    w.writeAttribute(QStringLiteral("Quantidade"), QString::number(documentos.size()));
    // A finished document has its own XML declaration and cannot be pasted inside another, so it
    // is parsed and written again. One that LerRpsXml refuses throws and no batch is returned;
    // elements the reader does not know are not carried over.
    for (const QByteArray& doc : documentos) escreverRps(w, LerRpsXml(doc));
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

// Walks the tree once and fills the struct by element name, so the order of elements is free
// except among repeated items and notes. Missing elements keep the struct's defaults; the invoice
// number is the one value demanded at the end.
DadosRps LerRpsXml(const QByteArray& xml)
{
    DadosRps d;
    QXmlStreamReader r(xml);
    // Name and namespace must both match. A batch is refused here too, since its root is LoteRps.
    if (!r.readNextStartElement() || r.name() != QLatin1String("Rps") || r.namespaceUri() != kNamespaceRps)
        throw ::Exception(QStringLiteral("O arquivo não é um documento RPS."));
    bool temId = false;
    // readNextStartElement reaches the next sibling only if the callback consumed the current
    // element to its end tag. So each branch here and below reads the text, descends with
    // lerFilhosRps or skips; one that did none of these would take children for siblings.
    lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
        if (n == QLatin1String("Identificacao")) {
            temId = true;
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                const QString t = r.readElementText();
                // Text that is not a number becomes 0, which the check at the end refuses.
                if (n == QLatin1String("Numero")) d.numero = t.toInt();
                else if (n == QLatin1String("Serie")) d.serie = t;
                else if (n == QLatin1String("Tipo")) d.tipo = t;
                else if (n == QLatin1String("DataEmissao")) d.emissao = QDate::fromString(t, Qt::ISODate);
                else if (n == QLatin1String("Status")) d.status = t;
            });
        } else if (n == QLatin1String("NaturezaOperacao")) {
            d.natureza = r.readElementText();
        } else if (n == QLatin1String("RegimeEspecialTributacao")) {
            d.regime = r.readElementText();
        } else if (n == QLatin1String("Prestador")) {
            PrestadorRps& p = d.prestador;
            // Element names map to the fields' addresses. They point into d, which outlives the
            // map, so storing through them fills the result directly.
            const std::map<QString, QString*> campos{{QStringLiteral("Cnpj"), &p.cnpj},
                                                     {QStringLiteral("InscricaoMunicipal"), &p.inscricaoMunicipal},
                                                     {QStringLiteral("RazaoSocial"), &p.razaoSocial},
                                                     {QStringLiteral("NomeFantasia"), &p.nomeFantasia},
                                                     {QStringLiteral("CodigoMunicipio"), &p.codigoMunicipio},
                                                     {QStringLiteral("Uf"), &p.uf},
                                                     {QStringLiteral("OptanteSimplesNacional"), &p.optanteSimples},
                                                     {QStringLiteral("IncentivadorCultural"), &p.incentivadorCultural}};
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                const QString t = r.readElementText();
                // The text was read before the lookup, so an unknown name is consumed and ignored.
                // An unknown element with children makes readElementText raise a reader error,
                // which is reported after the walk.
                if (auto it = campos.find(n); it != campos.end()) *it->second = t;
            });
        } else if (n == QLatin1String("Tomador")) {
            TomadorRps& t = d.tomador;
            const std::map<QString, QString*> campos{
                {QStringLiteral("Cnpj"), &t.cnpj},         {QStringLiteral("Cpf"), &t.cpf},
                {QStringLiteral("InscricaoMunicipal"), &t.inscricaoMunicipal},
                {QStringLiteral("RazaoSocial"), &t.razaoSocial}, {QStringLiteral("Logradouro"), &t.logradouro},
                {QStringLiteral("Numero"), &t.numero},     {QStringLiteral("Bairro"), &t.bairro},
                {QStringLiteral("Cidade"), &t.cidade},     {QStringLiteral("Uf"), &t.uf},
                {QStringLiteral("Cep"), &t.cep},           {QStringLiteral("Telefone"), &t.telefone},
                {QStringLiteral("Email"), &t.email}};
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                const QString v = r.readElementText();
                // The code is numeric and cannot sit in the map of text fields.
                if (n == QLatin1String("Codigo")) t.codigo = v.toLongLong();
                else if (auto it = campos.find(n); it != campos.end()) *it->second = v;
            });
        } else if (n == QLatin1String("LocalPrestacao")) {
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                const QString t = r.readElementText();
                if (n == QLatin1String("CodigoEstado")) d.codigoEstadoServico = t;
                else if (n == QLatin1String("CodigoMunicipio")) d.codigoCidadeServico = t;
            });
        } else if (n == QLatin1String("Servico")) {
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                // Item has children of its own, so here the text cannot be read up front as in the
                // blocks above; each branch consumes its element itself.
                if (n == QLatin1String("Item")) {
                    ItemRps i;
                    lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                        if (n == QLatin1String("Codigo")) i.codigo = r.readElementText();
                        else if (n == QLatin1String("Descricao")) i.descricao = r.readElementText();
                        else if (n == QLatin1String("ValorUnitario")) i.valorUnitario = numRps(r);
                        else if (n == QLatin1String("Quantidade")) i.quantidade = numRps(r);
                        else if (n == QLatin1String("ValorTotal")) i.valorTotal = numRps(r);
                        else r.skipCurrentElement();
                    });
                    // Added after its children are read, so the list receives the filled copy.
                    d.itens.push_back(i);
                } else if (n == QLatin1String("CodigoServicoMunicipio")) d.codigoServicoMunicipio = r.readElementText();
                else if (n == QLatin1String("AliquotaPis")) d.aliquotaPis = numRps(r);
                else if (n == QLatin1String("AliquotaCofins")) d.aliquotaCofins = numRps(r);
                else if (n == QLatin1String("AliquotaIr")) d.aliquotaIr = numRps(r);
                else if (n == QLatin1String("Observacao")) d.observacoes << r.readElementText();
                else r.skipCurrentElement();
            });
        } else if (n == QLatin1String("Valores")) {
            ValoresRps& v = d.valores;
            const std::map<QString, Currency*> campos{
                {QStringLiteral("ValorServicos"), &v.servicos}, {QStringLiteral("ValorDeducoes"), &v.deducoes},
                {QStringLiteral("OutrasRetencoes"), &v.outrasRetencoes},
                {QStringLiteral("DescontoCondicionado"), &v.descontoCondicionado},
                {QStringLiteral("DescontoIncondicionado"), &v.descontoIncondicionado},
                {QStringLiteral("BaseCalculo"), &v.baseCalculo}, {QStringLiteral("Aliquota"), &v.aliquota},
                {QStringLiteral("ValorIss"), &v.iss},           {QStringLiteral("ValorIssRetido"), &v.issRetido},
                {QStringLiteral("ValorPis"), &v.pis},           {QStringLiteral("ValorCofins"), &v.cofins},
                {QStringLiteral("ValorInss"), &v.inss},         {QStringLiteral("ValorIr"), &v.ir},
                {QStringLiteral("ValorCsll"), &v.csll},         {QStringLiteral("ValorLiquido"), &v.liquido}};
            lerFilhosRps(r, [&](const QString& n, QXmlStreamReader& r) {
                // The amounts share the map and the strict numRps; the two flags and the deduction
                // text have other types and are handled apart.
                if (auto it = campos.find(n); it != campos.end()) *it->second = numRps(r);
                else if (n == QLatin1String("IssRetido")) v.retido = r.readElementText() == QLatin1String("1");
                else if (n == QLatin1String("ReterFederais")) v.reterFederais = r.readElementText() == QLatin1String("1");
                else if (n == QLatin1String("DiscriminacaoDeducao")) v.discriminacaoDeducao = r.readElementText();
                else r.skipCurrentElement();
            });
        } else {
            // Unknown blocks are passed over whole, children included, so a document with
            // additional blocks still reads.
            r.skipCurrentElement();
        }
    });
    // Malformed XML just ends the loops, exactly as a normal end does. Without this check a
    // truncated document would be returned half filled.
    if (r.hasError()) throw ::Exception(QStringLiteral("Documento RPS inválido: %1").arg(r.errorString()));
    // Zero, negative and unreadable numbers count as missing, since an invoice is found by its
    // number.
    if (!temId || d.numero <= 0) throw ::Exception(QStringLiteral("O documento RPS não tem número."));
    return d;
}

QString NomeArquivoRps(const DadosRps& d)
{
    QString serie;
    // Keeps ASCII letters and digits, so a slash or space in the series cannot reach the file
    // name.
    for (QChar c : d.serie)
        if (c.isLetterOrNumber() && c.unicode() < 128) serie += c;
    // Series "A/1" with number 12 gives "RPS-A1-12.xml"; without a usable series it is
    // "RPS-12.xml". The filtered series holds no "%", so the second arg call cannot mistake part
    // of it for a place marker.
    return serie.isEmpty() ? QStringLiteral("RPS-%1.xml").arg(d.numero) : QStringLiteral("RPS-%1-%2.xml").arg(serie).arg(d.numero);
}

}  // namespace nfse
