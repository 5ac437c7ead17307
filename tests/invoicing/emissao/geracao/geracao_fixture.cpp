/*
 * Builds complete notes in the database for the XML generator and checks the result without using
 * the program's own sums. SetUp prepares the component and then the registers; a test adds a
 * header with nota(), its lines with item(), and calls fechar() last, since that derives the
 * header totals from the lines already stored. gerador() then works over the same connection, with
 * a fixed clock. The XML is examined through xmllint: xpath() reads single values, and
 * somaIndependente() adds up the items again and compares them with the declared totals.
 */
#include "geracao_fixture.h"

#include "invoicing/emissao/totais_nfe.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace geracaotest {

namespace {

// Names and values are gathered in the same pass, so the two lists always match by position: qtd =
// 1 and un = 'UN' give "qtd, un" and "1, 'UN'" in whatever order the map yields them. The names
// are appended to colunas, which must arrive empty.
QString literaisGeracao(const Colunas& c, QString& colunas)
{
    QString valores;
    for (const auto& [k, v] : c) {
        colunas += (colunas.isEmpty() ? QString() : QStringLiteral(", ")) + k;
        valores += (valores.isEmpty() ? QString() : QStringLiteral(", ")) + v;
    }
    return valores;
}

}  // namespace

void Geracao::SetUp()
{
    // The base runs first because configurar dereferences nfe right after it; the connection must
    // likewise be open before prepararBanco, whose statements all go through db.
    Componente::SetUp();
    configurar(*nfe, moNFe);
    db = qvrtest::openConnection(QStringLiteral("geracao_nfe"));
    prepararBanco();
}

void Geracao::prepararBanco()
{
    // Note tables, parameters and NCM are emptied whole; products, customers, the carrier and the
    // CFOPs lose just the codes used here. Sales are not touched, which is why vendaComSaldo
    // clears its own number.
    for (const char* sql : {"DELETE FROM nfe_operacoes", "DELETE FROM nfe_edicao", "DELETE FROM nota_referenciadas", "DELETE FROM nota_volumes",
                            "DELETE FROM nota4", "DELETE FROM nota3", "DELETE FROM nota_importacao", "DELETE FROM nota2",
                            "DELETE FROM correcao_nfe", "DELETE FROM produtos_estoque", "DELETE FROM nota1", "DELETE FROM parametros_nota",
                            "DELETE FROM parametros_produtos", "DELETE FROM ncm", "DELETE FROM produtos WHERE codigo BETWEEN 801 AND 809",
                            "DELETE FROM clientes WHERE codigo BETWEEN 9101 AND 9109", "DELETE FROM transportadoras WHERE codigo = 711",
                            "DELETE FROM cfop WHERE cfop IN (5102, 6102, 7102)"})
        executar(QString::fromLatin1(sql));
    // This stays the single row of parametros_nota: parametro() updates without a WHERE and counts
    // on it. The issuer is in SP, which decides whether a customer below is in the same state.
    executar(QStringLiteral(
        "INSERT INTO parametros_nota (estacao, loja, certificado_numserie, geral_formaemissao, geral_serie, geral_regimecrt, "
        "webservice_versao, webservice_ambiente, webservice_uf, emitente_cnpj, emitente_ie, emitente_razaosocial, emitente_nomefantasia, "
        "emitente_logradouro, emitente_numero, emitente_bairro, emitente_cod_cidade, emitente_cidade, emitente_uf, emitente_cep, "
        "emitente_telefone, contador_cnpj, controlar_saldo_venda) VALUES (1, 1, 'SERIE1', 0, 1, 2, '4.00', 1, 'SP', '12.345.678/0001-95', "
        "'111.222.333.444', 'EMPRESA TESTE LTDA', 'LOJA TESTE', 'RUA DAS FLORES', '100', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001-000', "
        "'(11) 3333-4444', '11.222.333/0001-81', false)"));
    executar(QStringLiteral("INSERT INTO parametros_produtos (estacao, controla_arma) VALUES (1, true)"));
    // The '00' row stands for services: it has no federal or state rate, just 5.00 in the
    // municipal one, which is zero in the goods rows.
    executar(QStringLiteral("INSERT INTO ncm (ncm, aliq_nac, aliq_imp, paliq_est, paliq_mun, descricao) VALUES "
                            "('73181500', 15.00, 20.00, 18.00, 0, 'PARAFUSOS'), ('27111910', 10.00, 12.00, 12.00, 0, 'GLP'), "
                            "('93020000', 30.00, 30.00, 25.00, 0, 'ARMAS'), ('00', 0, 0, 0, 5.00, 'SERVICOS')"));
    executar(QStringLiteral("INSERT INTO cfop (cfop, descricao, baixar_estoque_nfe) VALUES (5102, 'VENDA', true), (6102, 'VENDA', true), "
                            "(7102, 'EXPORTACAO', true)"));
    // Each product differs in what the generator must look at: 801 has a barcode, 803 an ANP code,
    // 804 lot control. 805 and 806 both lack an origin, but the first is a service without stock
    // and the second is goods.
    executar(QStringLiteral(
        "INSERT INTO produtos (codigo, nome, un, estoque, codigo_ean, classifica_origem, produto_especifico, codigo_anp, desc_anp, "
        "controlar_lote, ativo) VALUES "
        "(801, 'PARAFUSO', 'UN', 10, '7891234567895', '0 - Nacional', 'N', NULL, NULL, 'N', true), "
        "(802, 'PORCA', 'UN', 10, NULL, '1 - Estrangeira', 'N', NULL, NULL, 'N', true), "
        "(803, 'GAS LIQUEFEITO', 'KG', 10, NULL, '0 - Nacional', 'S', 210203001, 'GLP', 'N', true), "
        "(804, 'PISTOLA', 'UN', 10, NULL, '0 - Nacional', 'N', NULL, NULL, 'S', true), "
        "(805, 'INSTALACAO', 'UN', 0, NULL, NULL, 'N', NULL, NULL, 'N', true), "
        "(806, 'SEM ORIGEM', 'UN', 10, NULL, NULL, 'N', NULL, NULL, 'N', true)"));
    // The three customers match the three CFOPs above for an issuer in SP: 9101 in the same state
    // (5102), 9102 in PR (6102) and 9103 abroad (7102), who has no CPF or CNPJ and carries a
    // document in rg.
    executar(QStringLiteral(
        "INSERT INTO clientes (codigo, nome, pessoa, cpf, cnpj, ie, contribuinte_icms, codigo_pais, nome_pais, nome_estado, rg, endereco, "
        "numero, complemento, bairro, codigo_cidade, nome_cidade, cep, telefone) VALUES "
        "(9101, 'CLIENTE DESTINO LTDA', 'J', NULL, '98.765.432/0001-98', '244.555.666.777', 1, 1058, 'BRASIL', 'SP', NULL, "
        "'AVENIDA BRASIL', '2000', NULL, 'JARDIM', '3509502', 'CAMPINAS', '13010-000', '1933334444'), "
        "(9102, 'MARIA DA SILVA', 'F', '123.456.789-09', NULL, NULL, 9, 1058, 'BRASIL', 'PR', NULL, 'RUA XV', '10', NULL, 'CENTRO', "
        "'4106902', 'CURITIBA', '80010-000', NULL), "
        "(9103, 'JOHN SMITH', 'F', NULL, NULL, NULL, 9, 2496, 'ESTADOS UNIDOS', 'EX', 'P1234567', '5TH AVENUE', '1', NULL, 'MANHATTAN', "
        "'9999999', 'NEW YORK', NULL, NULL)"));
    executar(QStringLiteral("INSERT INTO transportadoras (codigo, nome, pessoa, cnpj, inscricao, endereco, cidade, estado) VALUES "
                            "(711, 'TRANSPORTES RAPIDO LTDA', 'J', '11.444.777/0001-61', 'ISENTO', 'RUA DO PORTO', 'SANTOS', 'SP')"));
}

void Geracao::executar(const QString& sql) { funcoes::ExecuteSQL(sql, db); }

QVariant Geracao::valor(const QString& sql, int numero)
{
    return funcoes::ValorSQL(sql, {{QStringLiteral(":pN"), numero}}, db);
}

// The literal is put into the SQL as written, so text needs its quotes: the column emitente_uf
// takes "'PR'", not "PR".
void Geracao::parametro(const QString& coluna, const QString& literal)
{
    executar(QStringLiteral("UPDATE parametros_nota SET %1 = %2").arg(coluna, literal));
}

// Leaves exactly one line of qtd units in the sale. Any former rows of that number go first, so
// tests can reuse it.
void Geracao::vendaComSaldo(int numero, int qtd)
{
    executar(QStringLiteral("DELETE FROM vendas2 WHERE numero = %1").arg(numero));
    executar(QStringLiteral("DELETE FROM vendas1 WHERE numero = %1").arg(numero));
    executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (%1, 'S')").arg(numero));
    // The first arg() fills both %1 marks and the second fills %2: sale 50 with 3 units becomes
    // VALUES (50, 50, 3). The line's pk is thus the sale number.
    executar(QStringLiteral("INSERT INTO vendas2 (pk, numero, qtd) VALUES (%1, %1, %2)").arg(numero).arg(qtd));
}

// The totals are left out here; fechar() writes them once the items exist. Values are SQL
// literals, so a test can pass NULL to blank a default.
void Geracao::nota(int numero, const Colunas& cabecalho)
{
    Colunas c = {{QStringLiteral("emissao"), QStringLiteral("'2026-01-15'")},
                 {QStringLiteral("hora_emissao"), QStringLiteral("'10:30:00'")},
                 {QStringLiteral("data_saida"), QStringLiteral("'2026-01-15'")},
                 {QStringLiteral("hora_saida"), QStringLiteral("'11:00:00'")},
                 {QStringLiteral("natureza"), QStringLiteral("'VENDA DE MERCADORIA'")},
                 {QStringLiteral("tipo_se"), QStringLiteral("'S'")},
                 {QStringLiteral("tipo"), QStringLiteral("'0'")},
                 {QStringLiteral("finalidade"), QStringLiteral("0")},
                 {QStringLiteral("frete"), QStringLiteral("'0'")},
                 {QStringLiteral("consumidor"), QStringLiteral("'0 - Normal'")},
                 {QStringLiteral("presencial"), QStringLiteral("'1 - Presencial'")},
                 {QStringLiteral("codigo_cliente"), QStringLiteral("9101")},
                 {QStringLiteral("nome_cliente"), QStringLiteral("'CLIENTE DESTINO LTDA'")},
                 {QStringLiteral("status"), QStringLiteral("'Em Digitação'")},
                 {QStringLiteral("inf_adicionais"), QStringLiteral("'PEDIDO 77'")}};
    // An override replaces just its own column. Changing codigo_cliente to 9102 leaves
    // nome_cliente as 'CLIENTE DESTINO LTDA' unless the test passes that too.
    for (const auto& [k, v] : cabecalho)
        c[k] = v;
    // Set after the overrides so that the arguments win; store 1 is also what fechar() and its
    // queries assume.
    c[QStringLiteral("numero")] = QString::number(numero);
    c[QStringLiteral("loja")] = QStringLiteral("1");
    QString colunas;
    const QString valores = literaisGeracao(c, colunas);
    executar(QStringLiteral("INSERT INTO nota1 (%1) VALUES (%2)").arg(colunas, valores));
}

void Geracao::item(int numero, const Colunas& colunas)
{
    Colunas c = {{QStringLiteral("codigo_produto"), QStringLiteral("801")},
                 {QStringLiteral("nome_produto"), QStringLiteral("'PARAFUSO'")},
                 {QStringLiteral("ncm"), QStringLiteral("'73181500'")},
                 {QStringLiteral("cfop"), QStringLiteral("5102")},
                 {QStringLiteral("un"), QStringLiteral("'UN'")},
                 {QStringLiteral("qtd"), QStringLiteral("1")},
                 {QStringLiteral("valor_un"), QStringLiteral("100")},
                 {QStringLiteral("valor_total"), QStringLiteral("100")},
                 {QStringLiteral("p_s"), QStringLiteral("'P'")},
                 {QStringLiteral("cst_icms"), QStringLiteral("'00'")},
                 {QStringLiteral("icms"), QStringLiteral("18")},
                 {QStringLiteral("base_icms"), QStringLiteral("100")},
                 {QStringLiteral("valor_icms"), QStringLiteral("18")},
                 {QStringLiteral("cst_pis"), QStringLiteral("'01'")},
                 {QStringLiteral("pis"), QStringLiteral("1.65")},
                 {QStringLiteral("base_pis"), QStringLiteral("100")},
                 {QStringLiteral("valor_pis"), QStringLiteral("1.65")},
                 {QStringLiteral("cst_cofins"), QStringLiteral("'01'")},
                 {QStringLiteral("cofins"), QStringLiteral("7.6")},
                 {QStringLiteral("base_cofins"), QStringLiteral("100")},
                 {QStringLiteral("valor_cofins"), QStringLiteral("7.6")},
                 {QStringLiteral("cst_ipi"), QStringLiteral("'53'")}};
    for (const auto& [k, v] : colunas)
        c[k] = v;
    c[QStringLiteral("numero")] = QString::number(numero);
    c[QStringLiteral("loja")] = QStringLiteral("1");
    QString nomes;
    const QString valores = literaisGeracao(c, nomes);
    executar(QStringLiteral("INSERT INTO nota2 (%1) VALUES (%2)").arg(nomes, valores));
}

// Call it after the last item and again after any change to one, as the header keeps the former
// sums until then. The regime comes from the argument, not from geral_regimecrt, so a test that
// changes one has to mind the other.
void Geracao::fechar(int numero, int regimeCrt)
{
    const nfeemissao::TotaisItensNFe t = nfeemissao::TotalizarItens(nfeemissao::LerItensTotais(db, numero, 1), regimeCrt);
    nfeemissao::ValoresNotaNFe v;
    // An empty column counts as 0, and the cast to text lets the amount be parsed from its decimal
    // digits instead of passing through a double.
    const auto moeda = [&](const char* col) {
        return nfeemissao::MoedaTexto(
            valor(QStringLiteral("SELECT COALESCE(%1, 0)::text FROM nota1 WHERE numero = :pN AND loja = 1").arg(QLatin1String(col)), numero)
                .toString());
    };
    v.valorFrete = moeda("valor_frete");
    v.valorSeguro = moeda("valor_seguro");
    v.valorDespesas = moeda("valor_despesas");
    v.despesaFinanceira = moeda("despesa_financeira");
    v.embalagem = moeda("embalagem");
    v.desconto = moeda("desconto");
    // Takes the item sums and the six header amounts read above and leaves the note's value in
    // v.valorNota, which nothing else here sets.
    nfeemissao::TotalizarNota(t, v);
    // The returned IPI goes into descarga2, despite that column's name. Freight, insurance,
    // expenses, packing and discount are not written back, since they were inputs.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET base_icms = :a, valor_icms = :b, base_subs = :c, icms_subs = :d, valor_produtos = :e, "
                                       "valor_servicos = :f, valor_ipi = :g, base_ipi = :h, descarga2 = :i, base_iss = :j, valor_nota = :k "
                                       "WHERE numero = :pN AND loja = 1"),
                        {{QStringLiteral(":a"), t.baseIcms.toString(2)},
                         {QStringLiteral(":b"), t.valorIcms.toString(2)},
                         {QStringLiteral(":c"), t.baseSubs.toString(2)},
                         {QStringLiteral(":d"), t.icmsSubs.toString(2)},
                         {QStringLiteral(":e"), t.valorProdutos.toString(2)},
                         {QStringLiteral(":f"), t.valorServicos.toString(2)},
                         {QStringLiteral(":g"), t.valorIpi.toString(2)},
                         {QStringLiteral(":h"), t.baseIpi.toString(2)},
                         {QStringLiteral(":i"), t.ipiDevolvido.toString(2)},
                         {QStringLiteral(":j"), t.baseIss.toString(2)},
                         {QStringLiteral(":k"), v.valorNota.toString(2)},
                         {QStringLiteral(":pN"), numero}},
                        db);
}

nfeemissao::ContextoEmissaoNFe Geracao::contextoEmissao(nfeemissao::ServicosEmissaoNFe* servicos)
{
    // SetUp does not create this table, so a test that opens a note has to get its context here
    // before a number can be drawn.
    executar(QStringLiteral("CREATE TABLE IF NOT EXISTS qvr_sequencias (serie VARCHAR(130) NOT NULL, loja INTEGER NOT NULL, "
                            "ultimo INTEGER, PRIMARY KEY (serie, loja))"));
    nfeemissao::ContextoEmissaoNFe c;
    // Kept as a bare pointer: the caller owns the services and must keep them alive as long as the
    // note uses them.
    c.servicos = servicos;
    c.estacao = 1;
    c.usuario = QStringLiteral("ANA");
    // A local copy lets the generator live without the fixture object. Copies of a QSqlDatabase
    // refer to the same connection, so the lock joins the transaction of a note opened on db.
    QSqlDatabase conexao = db;
    c.geraSequencia = [conexao](const QString& tabela, const QString& coluna, int loja) {
        const funcoes::Parametros chave{{QStringLiteral(":pS"), tabela + QLatin1Char('.') + coluna}, {QStringLiteral(":pL"), loja}};
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pS), :pL)"), chave, conexao);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO qvr_sequencias (serie, loja, ultimo) VALUES (:pS, :pL, 0) ON CONFLICT DO NOTHING"), chave,
                            conexao);
        // One past the highest number in the table, so 41 gives 42 and an empty store gives 1;
        // ultimo is overwritten, never counted up by itself.
        return funcoes::ValorSQL(QStringLiteral("UPDATE qvr_sequencias SET ultimo = COALESCE((SELECT MAX(%1) FROM %2 WHERE loja = :pL), 0) + 1 "
                                                "WHERE serie = :pS AND loja = :pL RETURNING ultimo")
                                     .arg(coluna, tabela),
                                 chave, conexao)
            .toInt();
    };
    // The same day and time as the default emissao and hora_emissao of nota(), so notes made
    // either way carry matching dates.
    c.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(10, 30)); };
    return c;
}

nfegeracao::GeradorNFe Geracao::gerador()
{
    nfegeracao::GeradorNFe g(db, *nfe, 1, instalacao());
    // Noon of the notes' day, after both the default issue time of 10:30 and the exit time of
    // 11:00.
    g.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)); };
    return g;
}

nfegeracao::InstalacaoGeracaoNFe Geracao::instalacao()
{
    nfegeracao::InstalacaoGeracaoNFe i;
    // This is also the CNPJ of carrier 711, so a test that searches the XML for the bare number
    // may find it in either place; select by the parent element.
    i.respTecCnpj = QStringLiteral("11.444.777/0001-61");
    i.respTecContato = QStringLiteral("SUPORTE QVR");
    i.respTecEmail = QStringLiteral("suporte@example.com");
    i.respTecFone = QStringLiteral("1140042000");
    i.fonteIbpt = QStringLiteral("TABELA 26.1.A");
    return i;
}

QString Geracao::xpath(const QByteArray& xml, const QString& expressao)
{
    // One folder serves the whole process and is removed when it ends; the counter gives each call
    // a new file, so a former document can still be read while the tests run.
    static QTemporaryDir tmp;
    static int n = 0;
    const QString arq = tmp.filePath(QStringLiteral("g%1.xml").arg(++n));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    f.close();
    QProcess p;
    // The arguments go straight to the program, with no shell between, so the quotes and brackets
    // of an expression need no escaping.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expressao, arq});
    p.waitForFinished(60000);
    // Error output is not returned: a missing xmllint, a bad expression and a path that matches
    // nothing all come back as an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// An empty list means that all the sums agree. Otherwise there is one text for each total that
// differs, or a single one starting with "xmllint:" when the numbers could not be read.
QStringList Geracao::somaIndependente(const QByteArray& xml)
{
    // every sum in one xmllint run: item sums, then the totals, in pairs
    const auto el = [](const QString& nome) { return QStringLiteral("*[local-name()='%1']").arg(nome); };
    // The NF-e elements sit in a default namespace and no prefix is registered with xmllint, so a
    // plain //det would match nothing; local-name() ignores the namespace.
    const QString det = QStringLiteral("//") + el(QStringLiteral("det"));
    // Items taxed by ISSQN are left out of vProd, because services are totalled apart in ISSQNtot
    // and join the sum again in the vNF check below.
    const QString produto = det + QStringLiteral("[not(.//") + el(QStringLiteral("ISSQN")) + QStringLiteral(")]");
    const QString tot = QStringLiteral("//") + el(QStringLiteral("ICMSTot")) + QLatin1Char('/');
    const std::vector<std::pair<QString, QString>> pares = {
        {QStringLiteral("vProd"), produto + QLatin1Char('/') + el(QStringLiteral("prod")) + QLatin1Char('/') + el(QStringLiteral("vProd"))},
        {QStringLiteral("vDesc"), det + QLatin1Char('/') + el(QStringLiteral("prod")) + QLatin1Char('/') + el(QStringLiteral("vDesc"))},
        {QStringLiteral("vFrete"), det + QLatin1Char('/') + el(QStringLiteral("prod")) + QLatin1Char('/') + el(QStringLiteral("vFrete"))},
        {QStringLiteral("vSeg"), det + QLatin1Char('/') + el(QStringLiteral("prod")) + QLatin1Char('/') + el(QStringLiteral("vSeg"))},
        {QStringLiteral("vOutro"), det + QLatin1Char('/') + el(QStringLiteral("prod")) + QLatin1Char('/') + el(QStringLiteral("vOutro"))},
        {QStringLiteral("vBC"), det + QStringLiteral("//") + el(QStringLiteral("ICMS")) + QStringLiteral("/*/") + el(QStringLiteral("vBC"))},
        {QStringLiteral("vICMS"), det + QStringLiteral("//") + el(QStringLiteral("ICMS")) + QStringLiteral("/*/") + el(QStringLiteral("vICMS"))},
        {QStringLiteral("vBCST"), det + QStringLiteral("//") + el(QStringLiteral("ICMS")) + QStringLiteral("/*/") + el(QStringLiteral("vBCST"))},
        {QStringLiteral("vST"), det + QStringLiteral("//") + el(QStringLiteral("ICMS")) + QStringLiteral("/*/") + el(QStringLiteral("vICMSST"))},
        {QStringLiteral("vIPI"), det + QStringLiteral("//") + el(QStringLiteral("IPITrib")) + QLatin1Char('/') + el(QStringLiteral("vIPI"))},
        {QStringLiteral("vPIS"), det + QStringLiteral("//") + el(QStringLiteral("PIS")) + QStringLiteral("/*/") + el(QStringLiteral("vPIS"))},
        {QStringLiteral("vCOFINS"), det + QStringLiteral("//") + el(QStringLiteral("COFINS")) + QStringLiteral("/*/") + el(QStringLiteral("vCOFINS"))},
        {QStringLiteral("vTotTrib"), det + QLatin1Char('/') + el(QStringLiteral("imposto")) + QLatin1Char('/') + el(QStringLiteral("vTotTrib"))},
        {QStringLiteral("vICMSUFDest"), det + QStringLiteral("//") + el(QStringLiteral("ICMSUFDest")) + QLatin1Char('/') + el(QStringLiteral("vICMSUFDest"))},
    };
    // XPath's sum() gives 0 when nothing matches, so an optional field that is absent still prints
    // a number and the positions in the output stay fixed.
    QString expr = QStringLiteral("concat(");
    for (const auto& [campo, caminho] : pares)
        expr += QStringLiteral("sum(%1), ' ', sum(%2%3), ' ', ").arg(caminho, tot, el(campo));
    // the note's value against its parts
    const auto t = [&](const char* c) { return QStringLiteral("sum(") + tot + el(QLatin1String(c)) + QLatin1Char(')'); };
    // The last pair: products - discount + ST + freight + insurance + other + IPI + returned IPI +
    // services, against vNF. A note with just the default item gives 100 - 0 + 0 = 100.
    expr += t("vProd") + QStringLiteral(" - ") + t("vDesc") + QStringLiteral(" + ") + t("vST") + QStringLiteral(" + ") + t("vFrete")
            + QStringLiteral(" + ") + t("vSeg") + QStringLiteral(" + ") + t("vOutro") + QStringLiteral(" + ") + t("vIPI")
            + QStringLiteral(" + ") + t("vIPIDevol") + QStringLiteral(" + sum(//") + el(QStringLiteral("ISSQNtot")) + QLatin1Char('/')
            + el(QStringLiteral("vServ")) + QStringLiteral("), ' ', ") + t("vNF") + QLatin1Char(')');
    const QStringList numeros = xpath(xml, expr).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList diferencas;
    // 14 pairs and the one for vNF make 30 numbers. Any other count, such as the 0 of an empty
    // answer, is returned as a difference, so a failed run cannot pass for agreement.
    if (numeros.size() != int(pares.size()) * 2 + 2)
        return {QStringLiteral("xmllint: ") + numeros.join(QLatin1Char(' '))};
    // The loop goes one past the table on purpose: with i = 14 it reads numbers 28 and 29, the vNF
    // pair, which has no entry in pares and is named by hand.
    for (size_t i = 0; i <= pares.size(); ++i) {
        const double a = numeros.at(int(i) * 2).toDouble(), b = numeros.at(int(i) * 2 + 1).toDouble();
        // The margin absorbs the binary rounding of sums such as 0.1 + 0.2 and is still below one
        // cent, so a real difference of 0.01 is reported.
        if (std::abs(a - b) > 0.001)
            diferencas << (i < pares.size() ? pares[i].first : QStringLiteral("vNF")) + QStringLiteral(": itens %1, total %2").arg(a).arg(b);
    }
    return diferencas;
}

}  // namespace geracaotest
