/*
 * Turns supplier NF-e XML files into goods-receipt entries. ImportarArquivo reads the file once,
 * judges its documents with VerificarNota and, where needed, with the SEFAZ, gathers the manager's
 * releases, and only then writes the distinct notes, one transaction apiece, through importarNota.
 * A note becomes a new header, overwrites the entry typed from its paper invoice, or resumes an
 * unposted entry still without items. In automatic mode IncluirRevisados books the items at once;
 * otherwise they go back in the result's revisao to be bound to products first. A SEFAZ
 * consultation empties the component's note list, so the code copies what it needs beforehand and
 * reloads the same bytes afterwards.
 */
#include "products/entrada/importacao.h"

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/tool/nfearquivo.h"
#include "platform/pg/pgdireto.h"
#include "products/cadastro.h"
#include "products/entrada/calculos.h"
#include "products/entrada/lancamento.h"
#include "products/pesquisa_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

#include <map>
#include <utility>
#include <vector>

namespace Entrada {

namespace {
// The inclusions of the reviewed items into one entry queue for it before their transactions open.
constexpr int kFilaRevisaoEntrada = 0x51565004;
}  // namespace

// Stands alone when the file does not exist or reloads with another number of notes; when the
// first reading fails, the reason is appended on a second line.
const QString kArquivoInvalido = QStringLiteral("O arquivo selecionado é inválido. Verifique!!!");
// Also the answer when the recipient is a foreigner or has no 14-digit CNPJ, not just when the
// CNPJ is another company's.
const QString kOutraEmpresa = QStringLiteral(
    "Essa nota não foi Emitida para a Sua Empresa \r\n Verifique se o CNPJ do destinatario é mesmo o Seu!");
const QString kCadastrarFornecedor = QStringLiteral("Fornecedor não encontrado, Deseja Cadastra-lo Automaticamente");
const QString kFornecedorIncluido = QStringLiteral("Fornecedor incluído com Sucesso!");
// The stem of ENotaJaImportada's message; it is used alone when a unique violation was raised but
// no entry with the note's key can be found to name.
const QString kNotaJaExiste = QStringLiteral("Esta nota já Existe, Favor Verifique");

// The number fills the sentence chosen by the posted state, because the call to arg binds before
// the +. A catcher takes numero and lancada from the exception and need not parse the text.
ENotaJaImportada::ENotaJaImportada(int n, bool l)
    : EEntrada(kNotaJaExiste + (l ? QStringLiteral("\r\nEla é a entrada %1, já lançada.")
                                  : QStringLiteral("\r\nEla é a entrada %1, importada e ainda não lançada."))
                                   .arg(n)),
      numero(n),
      lancada(l)
{
}
// The finished sentence goes to two places: the internal notes of the entry, through the release
// text, and the warning of the result.
const QString kGruposMantidos = QStringLiteral("Grupos não escriturados mantidos no XML da nota: %1.");
const QString kNotaCancelada = QStringLiteral("A nota %1 (emitente %2) consta na SEFAZ como %3: %4 - %5.");
const QString kSituacaoNaoConsultada = QStringLiteral(
    "A situação da nota %1 na SEFAZ não foi consultada: esta estação não tem certificado digital. Confira na SEFAZ "
    "se a nota não foi cancelada ou denegada.");
const QString kNotaRepetidaNoArquivo = QStringLiteral("A nota %1 aparece %2 vezes no arquivo: foi importada uma vez.");
// The count is of distinct access keys, so a file holding the same note twice still passes as one
// note.
const QString kUmaNotaPorEntrada = QStringLiteral(
    "O arquivo tem %1 notas: a conferência com a entrada digitada é feita com uma nota por vez.");

namespace {

// No session counts as no release, so a callback that returns nothing refuses. The role is asked
// of the database for the session given.
bool liberadoPeloGerente(const std::optional<platform::SessaoUsuario>& s, QSqlDatabase db)
{
    return s && UFuncoesUsuarios::EhGerente(*s, db);
}

using pgdireto::Valor;

// The CST codes an entry accepts from a note. TextoCst turns a code outside its list into an empty
// string instead of refusing the item; the PIS list also serves COFINS.
const QStringList kCstIcmsImportacao{"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90"};
const QStringList kCstIpiImportacao{"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"};
const QStringList kCstPisImportacao{"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52",
                                    "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70",
                                    "71", "72", "73", "74", "75", "98", "99"};

// Keeps just the digits, so masked and plain documents compare equal. Comparing the result with
// the input also tells whether a text holds nothing but digits; an empty text passes that test.
QString digitosImp(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// A GTIN of 8, 12, 13 or 14 digits whose check digit is right.
bool gtinValido(const QString& g)
{
    // The comparison with digitosImp refuses texts with a letter or a space, so the digit values
    // summed below are real digits.
    if (!(g.size() == 8 || g.size() == 12 || g.size() == 13 || g.size() == 14) || digitosImp(g) != g) return false;
    int soma = 0;
    // Weights run 3, 1, 3, 1 leftwards from the digit before the check digit. For 12345670 the sum
    // is 21+6+15+4+9+2+3 = 60, and (10 - 0) % 10 gives 0, the last digit; the outer remainder is
    // what turns a 10 into 0.
    for (int i = g.size() - 2, peso = 3; i >= 0; --i, peso = 4 - peso) soma += (g[i].digitValue()) * peso;
    return (10 - soma % 10) % 10 == g.back().digitValue();
}

// Money goes to the SQL as text with four decimals and is cast to numeric there, so no binary
// floating point comes between.
Valor txtImp(Currency c) { return c.toString(4); }

QString dataHora(const TDateTime& d) { return d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// The registered supplier of the issuer's CNPJ.
std::optional<std::pair<int, QString>> fornecedorCadastrado(QSqlDatabase db, const TNFe& f)
{
    // The stored CNPJ loses dots, slashes and dashes in the query, so it matches whichever way it
    // was typed. When several suppliers share one CNPJ, the lowest code wins, and with it the
    // bindings kept under that code.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT codigo, nome FROM fornecedores WHERE translate(cnpj, './-', '') = $1 ORDER BY codigo LIMIT 1"),
        {digitosImp(f.Emit.CNPJCPF)});
    if (r.vazio()) return std::nullopt;
    return std::pair<int, QString>{r.linhas[0][0]->toInt(), r.linhas[0][1].value_or(QString())};
}

// The supplier of the issuer's CNPJ, registered from the document when missing.
std::pair<int, QString> fornecedorDaNota(QSqlDatabase db, const TNFe& f)
{
    const QString cnpj = digitosImp(f.Emit.CNPJCPF);
    if (const auto r = fornecedorCadastrado(db, f)) return *r;
    const auto& e = f.Emit.EnderEmit;
    // The texts are cut to a fixed length before the insert, and the CNPJ is stored as digits,
    // which fornecedorCadastrado finds on the next note. importarNota calls this inside its
    // transaction, so a note that fails there leaves no supplier behind.
    const auto n = pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO fornecedores (nome, nome_fantasia, endereco, bairro, numero, complemento, estado, "
                       "cidade, telefone, cep, inscricao, cnpj) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                       "$12) RETURNING codigo, nome"),
        {f.Emit.xNome.left(45), f.Emit.xFant.left(45), e.xLgr.left(45), e.xBairro.left(25), e.nro.left(10),
         e.xCpl.left(30), e.UF.left(2), e.xMun.left(25), e.fone.left(20), QString::number(e.CEP), f.Emit.IE.left(20),
         cnpj});
    return {n.linhas[0][0]->toInt(), n.linhas[0][1].value_or(QString())};
}

// The products bound to the items, in one statement: per item, the product bound to the supplier's
// code, else the active product whose code is the item's GTIN, else 0.
std::vector<qint64> produtosVinculados(QSqlDatabase db, int fornecedor, const std::vector<ItemRevisao>& itens)
{
    std::vector<qint64> r(itens.size(), 0);
    if (itens.empty()) return r;
    QJsonArray linhas;
    // The position travels with the item as n, because the rows may come back in another order. An
    // invalid GTIN, such as the text SEM GTIN, goes as null: the bigint column of the record set
    // could not take it, and null matches no product.
    for (size_t i = 0; i < itens.size(); ++i)
        linhas.append(QJsonObject{{QStringLiteral("n"), static_cast<qint64>(i)},
                                  {QStringLiteral("c"), itens[i].cProd.trimmed()},
                                  {QStringLiteral("e"), gtinValido(itens[i].cEAN) ? QJsonValue(itens[i].cEAN)
                                                                                  : QJsonValue(QJsonValue::Null)}});
    // COALESCE sets the priority: a binding to the supplier's code wins over the GTIN, and 0 means
    // neither was found. Of several bindings the oldest pk is taken. The GTIN path asks for an
    // active product; the binding path asks merely that the product exist.
    const auto v = pgdireto::Executa(
        db,
        QStringLiteral("SELECT i.n, COALESCE((SELECT f.codigo_produto FROM produto_fornecedor f JOIN produtos p ON "
                       "p.codigo = f.codigo_produto WHERE f.codigo_fornecedor = $1::integer AND "
                       "btrim(f.codigo_produto_fornecedor) = i.c ORDER BY f.pk LIMIT 1), (SELECT p.codigo FROM produtos "
                       "p WHERE p.codigo = i.e AND p.ativo IS TRUE), 0) FROM json_to_recordset($2::json) AS i(n integer, "
                       "c text, e bigint)"),
        {QString::number(fornecedor), QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact))});
    // n puts the answer back at its item's index, and at() throws rather than write outside the
    // vector.
    for (const auto& l : v.linhas) r.at(static_cast<size_t>(l[0]->toInt())) = l[1] ? l[1]->toLongLong() : 0;
    return r;
}

void vincularImp(QSqlDatabase db, int fornecedor, const QString& nomeFornecedor, qint64 produto, const QString& nome,
                 const QString& cProd, const QString& xProd)
{
    // Update and insert in one statement: rows already bound to this supplier and code are pointed
    // at the product given, and a row is inserted only when the update touched none. A later
    // choice in the review therefore replaces the earlier binding instead of standing beside it.
    pgdireto::Executa(
        db,
        QStringLiteral("WITH u AS (UPDATE produto_fornecedor SET codigo_produto = $3::bigint, nome_produto = $4, "
                       "nome_fornecedor = $2, nome_produto_fornecedor = $6 WHERE codigo_fornecedor = $1::integer AND "
                       "btrim(codigo_produto_fornecedor) = $5 RETURNING pk) INSERT INTO produto_fornecedor "
                       "(codigo_fornecedor, nome_fornecedor, codigo_produto, nome_produto, codigo_produto_fornecedor, "
                       "nome_produto_fornecedor) SELECT $1::integer, $2, $3::bigint, $4, $5, $6 WHERE NOT EXISTS "
                       "(SELECT 1 FROM u)"),
        {QString::number(fornecedor), nomeFornecedor.left(60), QString::number(produto), nome.left(100),
         cProd.trimmed().left(25), xProd.trimmed().left(100)});
}

// A new product registered whole from the invoice item: its code from the registry's generator, the
// first fiscal profile (without one the product could not be typed into an entry or sold).
qint64 cadastrarImp(QSqlDatabase db, const ItemRevisao& r)
{
    // Refused before a code is drawn from the generator, since a product without a name could not
    // be told apart in the registry.
    if (r.item.nomeProduto.trimmed().isEmpty())
        throw EEntrada(QStringLiteral("O item %1 da nota não tem descrição: o produto não pode ser cadastrado.").arg(r.cProd));
    const qint64 codigo = cadastro::GeraCodigoProduto(db);
    // An EAN field holding something other than plain digits is kept as the product's reference,
    // except the standard text SEM GTIN. For example ABC-12 is kept, while a purely numeric or
    // empty field gives an empty reference, stored as null.
    const QString ref = digitosImp(r.cEAN) != r.cEAN && r.cEAN != QLatin1String("SEM GTIN") ? r.cEAN.left(25) : QString();
    // The product starts with zero stock, margin and interest, and with both sale prices equal to
    // the cost rounded to cents: a cost of 3.4567 is stored whole and gives prices of 3.46.
    pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO produtos (codigo, nome, un, ncm, cest, custo, ml, juros, preco_vista, preco_prazo, "
                       "estoque, ativo, referencia1, data_cadastro, codigo_perfil_fiscal) VALUES ($1::bigint, $2, $3, $4, $5, "
                       "$6::numeric, 0, 0, $7::numeric, $7::numeric, 0, true, NULLIF($8, ''), current_date, 1)"),
        {QString::number(codigo), r.item.nomeProduto.left(100), r.item.un.left(4), r.ncm.left(8), r.cest.left(10),
         txtImp(r.item.custoUn), txtImp(Arredonda2(r.item.custoUn)), ref});
    return codigo;
}

QString cstIcmsImp(const TICMS& i)
{
    // A CSOSN means the issuer is under the Simples Nacional regime and states no CST, so the
    // item's ICMS CST stays empty rather than taking whatever the CST member holds.
    if (i.CSOSN != csosnVazio) return QString();
    return TextoCst(CSTICMSToStr(i.CST), kCstIcmsImportacao);
}

// The entry item of an invoice item (costs by the station's rule, taxes, CSTs).
ItemRevisao itemDaNota(const TDetCollectionItem& d, const OpcoesImportacao& o)
{
    const TProd& p = d.Prod;
    const TImposto& t = d.Imposto;
    ItemRevisao r;
    r.cProd = p.cProd.trimmed();
    r.cEAN = p.cEAN.trimmed();
    r.xProd = p.xProd.trimmed();
    // The unit is kept uncut here because IncluirRevisados looks up the conversions with its first
    // four characters; the entry item below takes three.
    r.un = p.uTrib.trimmed();
    r.ncm = p.NCM;
    r.cest = p.CEST;
    r.cfop = p.CFOP;
    Item& it = r.item;
    it.nomeProduto = (o.adicionaCodigoProduto ? r.xProd + u' ' + r.cProd : r.xProd).left(100);
    it.un = r.un.left(3);
    it.ncm = p.NCM.left(8);
    it.cest = p.CEST.left(10);
    // Quantity, unit and unit price are all the taxable ones (qTrib, uTrib, vUnTrib). They must
    // stay together: a commercial quantity with a taxable price would give a wrong cost wherever
    // the two units differ.
    it.qtd = Decimal::fromCurrency(p.qTrib);
    // The landed cost of the whole line. With goods of 100, freight 10, IPI 5, ST 8 and a discount
    // of 3 it is 120; for a quantity of 10 the cost with taxes is 12 a unit, against a note price
    // of 10 without them.
    const Currency comImposto = p.vProd + p.vFrete + p.vSeg + p.vOutro + t.IPI.vIPI + t.ICMS.vICMSST - p.vDesc;
    it.custoSemImposto = p.vUnTrib.toCurrency(Decimal::Rounding::ABNT);
    it.custoComImposto = Dividido(comImposto, it.qtd);
    // The station's rule decides which cost the entry works with. In the example above the item is
    // booked at 12 a unit and 120 in all when the charges are spread, else at 10 and 100.
    // custoSemImposto and custoComImposto are kept either way.
    if (o.calcularCustoRatear) {
        it.custoTotal = comImposto;
        it.custoUn = it.custoComImposto;
    } else {
        it.custoTotal = p.vProd;
        it.custoUn = it.custoSemImposto;
    }
    it.valorFrete = p.vFrete;
    it.desconto = p.vDesc;
    // Provisional prices for the review; IncluirRevisados replaces both from the product's margin
    // and interest once the product is known.
    it.precoVista = Arredonda2(it.custoUn);
    it.precoPrazo = it.precoVista;
    it.cstIcms = cstIcmsImp(t.ICMS);
    it.baseIcms = t.ICMS.vBC;
    it.icms = t.ICMS.pICMS;
    it.valorIcms = t.ICMS.vICMS;
    it.baseSubs = t.ICMS.vBCST;
    // porcSubst takes the ST rate, while icmsSubst two lines below takes the added-value margin
    // (pMVAST), not a tax amount. The amount is valorSubs.
    it.porcSubst = t.ICMS.pICMSST;
    it.valorSubs = t.ICMS.vICMSST;
    it.icmsSubst = t.ICMS.pMVAST;
    it.cstIpi = TextoCst(CSTIPIToStr(t.IPI.CST), kCstIpiImportacao);
    it.baseIpi = t.IPI.vBC;
    it.ipi = t.IPI.pIPI;
    it.valorIpi = t.IPI.vIPI;
    it.cstPis = TextoCst(CSTPISToStr(t.PIS.CST), kCstPisImportacao);
    it.basePis = t.PIS.vBC;
    it.pis = t.PIS.pPIS;
    it.valorPis = t.PIS.vPIS;
    it.cstCofins = TextoCst(CSTCOFINSToStr(t.COFINS.CST), kCstPisImportacao);
    it.baseCofins = t.COFINS.vBC;
    it.cofins = t.COFINS.pCOFINS;
    it.valorCofins = t.COFINS.vCOFINS;
    return r;
}

// The item in the product's unit when a conversion of the supplier's unit is registered.
// The unit conversions registered for the items' products and supplier units, in one statement:
// by product and unit, the first registered.
std::map<std::pair<qint64, QString>, ConversaoUnidade> conversoesImp(QSqlDatabase db,
                                                                    const std::vector<std::pair<qint64, QString>>& chaves)
{
    std::map<std::pair<qint64, QString>, ConversaoUnidade> r;
    if (chaves.empty()) return r;
    QJsonArray linhas;
    for (const auto& [codigo, un] : chaves)
        linhas.append(QJsonObject{{QStringLiteral("c"), QString::number(codigo)}, {QStringLiteral("u"), un}});
    // The unit must match exactly, with no trimming and no change of case. DISTINCT ON with chave
    // last in the order keeps the lowest chave where a product has several conversions for one
    // unit.
    const auto c = pgdireto::Executa(
        db,
        QStringLiteral("SELECT DISTINCT ON (v.codigo_produto, v.un_entrada) v.codigo_produto, v.un_entrada, v.qtd_entrada, "
                       "v.un, v.qtd, v.operacao FROM produtos_conversao_un v JOIN json_to_recordset($1::json) AS k(c bigint, "
                       "u text) ON v.codigo_produto = k.c AND v.un_entrada = k.u ORDER BY v.codigo_produto, v.un_entrada, "
                       "v.chave"),
        {QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact))});
    // The fields are not in the order of the SELECT: the product's unit comes first, then the
    // supplier-side quantity and the product-side quantity. The last flag is true for the
    // operation * and false for anything else, null included.
    for (const auto& l : c.linhas)
        r[{l[0]->toLongLong(), l[1].value_or(QString())}] =
            ConversaoUnidade{l[3].value_or(QString()), l[2] ? Decimal::fromString(*l[2]) : Decimal(),
                             l[4] ? Decimal::fromString(*l[4]) : Decimal(), l[5].value_or(QString()) == QLatin1String("*")};
    return r;
}

// Replaces the unit, the quantity and the four costs together, since a quantity in one unit beside
// a cost in another would be wrong. Taxes, freight and discount are amounts of the whole line and
// stay as the note has them.
void converterImp(Item& it, const ConversaoUnidade& conv)
{
    const ItemConvertido r = ConverterUnidade({it.un, it.qtd, it.custoUn, it.custoTotal, it.custoSemImposto,
                                               it.custoComImposto},
                                              conv);
    it.un = r.un;
    it.qtd = r.qtd;
    it.custoUn = r.custoUn;
    it.custoTotal = r.custoTotal;
    it.custoSemImposto = r.custoSemImposto;
    it.custoComImposto = r.custoComImposto;
}

bool aPrazoImp(const TNFe& f)
{
    // On credit when the note has duplicates or when some payment says so by itself. The second
    // case can be true with no duplicate at all, and the callers then have no instalments to copy.
    if (f.Cobr.Dup.Count() > 0) return true;
    for (int i = 0; i < f.pag.Count(); ++i)
        if (f.pag[i]->indPag == ipPrazo) return true;
    return false;
}

// The note's duplicates as the entry's instalments (due date and value each).
void parcelasDaNota(QSqlDatabase db, int numero, const TNFe& f)
{
    // Adds to whatever instalments the entry has, so a caller writing over a typed entry deletes
    // the old ones first. They start with no payable linked.
    for (int i = 0; i < f.Cobr.Dup.Count(); ++i)
        IncluirParcela(db, numero, Parcela{0, f.Cobr.Dup[i]->dVenc.toQDate(), f.Cobr.Dup[i]->vDup, std::nullopt});
}

// The note written into the entry typed from it: the header takes the note's number, supplier, key,
// file, taxes and total (the user's payments stay); on credit the instalments are the note's.
void escreverSobreDigitada(QSqlDatabase db, int numero, const TNFe& f, const QString& texto, const QString& chave,
                           const QString& liberacao, int fornecedor, const QString& nomeFornecedor, Currency total,
                           Currency bonificacao, const OpcoesImportacao& o)
{
    const auto& t = f.Total.ICMSTot;
    const bool aPrazo = aPrazoImp(f);
    // The release text is appended to the internal notes already there, blanks becoming null, and
    // the whole is cut at 1000 characters. Setting xml to S matters later: AtualizarTotais keeps
    // the total of an imported entry. The condition on lancado leaves a posted entry untouched.
    pgdireto::Executa(
        db,
        QStringLiteral(
            "UPDATE entrad1 SET emissao = $2::date, documento = $3::integer, serie = $4::integer, modelo = '55', "
            "tipo = $5, codigo_fornecedor = $6::integer, nome_fornecedor = $7, nome_usuario = $8, xml = 'S', "
            "possui_nota = 'S', arquivo_xml = $9, chave_nfe = $10, observacoes_interna = left(NULLIF(concat_ws(' ', "
            "NULLIF(btrim(observacoes_interna), ''), NULLIF($11, '')), ''), 1000), frete = $12::numeric, valor_pis = "
            "$13::numeric, valor_cofins = $14::numeric, valor_ipi = $15::numeric, base_icms = $16::numeric, "
            "valor_icms = $17::numeric, base_icms_st = $18::numeric, valor_icms_st = $19::numeric, desconto = "
            "$20::numeric, valor_seguro = $21::numeric, valor_imposto_importacao = $22::numeric, outros = "
            "$23::numeric, outras_despesas = $23::numeric, total = $24::numeric, valor_bonificacao = $25::numeric "
            "WHERE numero = $1::integer AND lancado = 'N'"),
        {QString::number(numero), f.Ide.dEmi.toQDate().toString(Qt::ISODate), QString::number(f.Ide.nNF),
         QString::number(f.Ide.serie), aPrazo ? QStringLiteral("P") : QStringLiteral("V"), QString::number(fornecedor),
         nomeFornecedor.left(200), o.usuario.left(100), texto, chave, liberacao.toUpper(), txtImp(t.vFrete),
         txtImp(t.vPIS), txtImp(t.vCOFINS), txtImp(t.vIPI), txtImp(t.vBC), txtImp(t.vICMS), txtImp(t.vBCST),
         txtImp(t.vST), txtImp(t.vDesc), txtImp(t.vSeg), txtImp(t.vII), txtImp(t.vOutro), txtImp(total),
         txtImp(bonificacao)});
    // A cash note, or a credit note without duplicates, leaves the typed instalments as they were.
    // Past this line they are deleted before the note's are added, or the entry would carry both
    // sets.
    if (!aPrazo || f.Cobr.Dup.Count() == 0) return;
    pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad3 WHERE numero = $1::integer"), {QString::number(numero)});
    parcelasDaNota(db, numero, f);
}

// One document in one transaction; the entry's number.
ResultadoImportacao importarNota(QSqlDatabase db, NotaFiscal& n, const QString& texto, const QString& liberacao,
                                 const OpcoesImportacao& o)
{
    const TNFe& f = n.NFe();
    ResultadoImportacao res;
    // Lives outside the transaction body so that the confirmation below and the handler of the
    // unique violation can both use the key, and the confirmation also the number.
    res.chave = n.NumID();
    try {
        // after a lost commit answer the entry is read back by its number and the note's key
        funcoes::EmTransacaoConferida(db, [&] {
            // Were the body run again, the items would otherwise be appended to those of the run
            // before.
            res.revisao.clear();
            // The typed entry counts only when the station compares notes with entries; 0 means
            // the note gets an entry of its own.
            const int digitada = o.confrontar ? o.entradaDigitada : 0;
            // Locked before anything is read or written, so that another station cannot post the
            // typed entry while the note is being written over it.
            if (digitada > 0) TravarNaoLancada(db, digitada);
            const auto [fornecedor, nomeFornecedor] = fornecedorDaNota(db, f);
            // the typed entry is the note itself, not a repetition of it
            const auto dup = pgdireto::Executa(
                db,
                QStringLiteral("SELECT numero, COALESCE(lancado, 'N') = 'S', chave_nfe IS NOT DISTINCT FROM $5 AND "
                               "COALESCE(lancado, 'N') <> 'S' AND NOT EXISTS (SELECT 1 FROM entrad2 WHERE entrad2.numero = "
                               "entrad1.numero) FROM entrad1 WHERE codigo_fornecedor = $1::integer AND documento = "
                               "$2::integer AND COALESCE(serie, 1) = $3::integer AND numero <> $4::integer ORDER BY numero "
                               "LIMIT 1"),
                {QString::number(fornecedor), QString::number(f.Ide.nNF), QString::number(f.Ide.serie),
                 QString::number(digitada), res.chave});
            // The note's own entry, unposted and still without items (its import's answer lost, or its
            // review left), is reviewed again: refused, its items could never be imported. Imported at
            // once, they would skip the review it may still wait for.
            int retomada = 0;
            // The third column is true for an entry with this very key that is unposted and has no
            // row in entrad2. An entry typed by hand for the same supplier, number and series does
            // not carry the key, so it raises ENotaJaImportada and is not taken for a lost import.
            if (!dup.vazio() && digitada == 0 && !o.automatico && dup.linhas[0][2] == QStringLiteral("t"))
                retomada = dup.linhas[0][0]->toInt();
            else if (!dup.vazio())
                throw ENotaJaImportada(dup.linhas[0][0]->toInt(), dup.linhas[0][1] == QStringLiteral("t"));
            // Items whose CFOP marks a bonus are taken out of the payable total and added up
            // apart. With a note of 500 holding a bonus item of 80, total becomes 420 and
            // bonificacao 80. Only the goods value is moved, not the item's freight or taxes.
            Currency bonificacao, total = f.Total.ICMSTot.vNF;
            std::vector<ItemRevisao> itens;
            for (int i = 0; i < f.Det.Count(); ++i) {
                ItemRevisao r = itemDaNota(*f.Det[i], o);
                if (CfopBonificacao(r.cfop)) {
                    bonificacao += f.Det[i]->Prod.vProd;
                    total -= f.Det[i]->Prod.vProd;
                }
                itens.push_back(std::move(r));
            }
            // The whole note is bound in one statement, after the items are built because it needs
            // their codes and GTINs. The answers share the items' order.
            const std::vector<qint64> vinculados = produtosVinculados(db, fornecedor, itens);
            for (size_t i = 0; i < itens.size(); ++i) itens[i].codigoProduto = vinculados[i];
            const auto& t = f.Total.ICMSTot;
            // An entry typed beforehand takes this path and returns: no new header is inserted,
            // and its items wait for the review even in automatic mode.
            if (digitada > 0) {
                escreverSobreDigitada(db, digitada, f, texto, res.chave, liberacao, fornecedor, nomeFornecedor, total,
                                      bonificacao, o);
                res.numero = digitada;
                res.sobreDigitada = true;
                // the note's items are bound to the typed ones in the review, never added blindly
                res.revisao = std::move(itens);
                // The overwrite has marked the entry as imported, so this brings the sub-total
                // from the items still typed and leaves the note's total just written.
                AtualizarTotais(db, res.numero);
                return;
            }
            // A resumed entry keeps the header and instalments of its first import. Writing them
            // again would add a second header or double the instalments; the items are all it
            // lacks.
            if (retomada > 0) {
                res.numero = retomada;
            } else {
                // The sub-total and the payment columns start at 0, and the same amount fills both
                // outros and outras_despesas. The key is written here, so a second station
                // inserting the same note can meet the unique violation handled below.
                const auto h = pgdireto::Executa(
                    db,
                    QStringLiteral(
                        "INSERT INTO entrad1 (emissao, documento, serie, modelo, tipo, codigo_fornecedor, nome_fornecedor, "
                        "lancado, nome_usuario, xml, possui_nota, arquivo_xml, chave_nfe, observacoes_interna, frete, "
                        "valor_pis, valor_cofins, valor_ipi, base_icms, valor_icms, base_icms_st, valor_icms_st, desconto, "
                        "valor_seguro, valor_imposto_importacao, outros, outras_despesas, total, valor_bonificacao, "
                        "sub_total, dinheiro, cheque_bom, cheque_pre, cartao, ticket, troco, valor_transportadora) VALUES "
                        "($1::date, $2::integer, $3::integer, '55', $4, $5::integer, $6, 'N', $7, 'S', 'S', $8, $9, "
                        "NULLIF($10, ''), $11::numeric, $12::numeric, $13::numeric, $14::numeric, $15::numeric, "
                        "$16::numeric, $17::numeric, $18::numeric, $19::numeric, $20::numeric, $21::numeric, "
                        "$22::numeric, $22::numeric, $23::numeric, $24::numeric, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING numero"),
                    {f.Ide.dEmi.toQDate().toString(Qt::ISODate), QString::number(f.Ide.nNF), QString::number(f.Ide.serie),
                     aPrazoImp(f) ? QStringLiteral("P") : QStringLiteral("V"), QString::number(fornecedor),
                     nomeFornecedor.left(200), o.usuario.left(100), texto, res.chave, liberacao.left(1000).toUpper(),
                     txtImp(t.vFrete), txtImp(t.vPIS), txtImp(t.vCOFINS), txtImp(t.vIPI), txtImp(t.vBC), txtImp(t.vICMS),
                     txtImp(t.vBCST), txtImp(t.vST), txtImp(t.vDesc), txtImp(t.vSeg), txtImp(t.vII), txtImp(t.vOutro),
                     txtImp(total), txtImp(bonificacao)});
                // Kept at once in the result, because the confirmation after a lost commit answer
                // searches by this number.
                res.numero = h.linhas[0][0]->toInt();
                // a note on credit brings its instalments, as it does into a typed entry
                if (aPrazoImp(f)) parcelasDaNota(db, res.numero, f);
            }
            // Either way revisao receives the items. For a review they go as they are, with 0
            // where no product was found; in automatic mode an unbound item is marked to be
            // registered, which IncluirRevisados demands before it accepts a code of 0.
            for (ItemRevisao& r : itens) {
                if (!o.automatico) {
                    res.revisao.push_back(r);
                    continue;
                }
                r.cadastrar = r.codigoProduto == 0;
                res.revisao.push_back(std::move(r));
            }
            if (o.automatico) {
                // The flag false says no typed items are to be replaced: a typed entry has already
                // left through its own branch. The session passed makes the products registered
                // here leave an audit copy.
                IncluirRevisados(db, res.numero, res.revisao, o.converterUnidade, o.hoje, false,
                                 UFuncoesProdutos::Sessao{o.usuario, o.idUsuario, QStringLiteral("Entrada de Produtos")});
                // Emptied once booked, so that the caller does not offer for review items that are
                // already in the entry.
                res.revisao.clear();
            }
            AtualizarTotais(db, res.numero);
        }, [&] {
            // Number and key must both match. The number alone could belong to a different entry
            // if this transaction was lost, and a number still 0 means the body never got as far
            // as having an entry.
            return res.numero > 0 &&
                   !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM entrad1 WHERE numero = $1::integer AND chave_nfe = $2"),
                                      {QString::number(res.numero), res.chave})
                        .vazio();
        });
    } catch (const EDatabaseError& e) {
        // 23505 is PostgreSQL's code for a unique violation. Any other database error goes on
        // unchanged.
        if (e.SqlState() != QLatin1String("23505")) throw;
        // another station imported the same key meanwhile: its entry is named as the check names it
        const auto outra = pgdireto::Executa(db,
                                             QStringLiteral("SELECT numero, COALESCE(lancado, 'N') = 'S' FROM entrad1 "
                                                            "WHERE chave_nfe = $1 ORDER BY numero LIMIT 1"),
                                             {res.chave});
        // No entry has the key, so the violation concerned some other unique value or the rival
        // entry is gone. There is no number to offer, hence the plain message.
        if (outra.vazio()) throw EEntrada(kNotaJaExiste);
        throw ENotaJaImportada(outra.linhas[0][0]->toInt(), outra.linhas[0][1] == QStringLiteral("t"));
    }
    return res;
}

}  // namespace

QString TextoCst(const QString& codigo, const QStringList& lista)
{
    // A listed code gains a leading 0, so 60 becomes 060. One outside the list gives an empty
    // string, which leaves the item without a CST.
    const QString c = codigo.trimmed();
    return lista.contains(c) ? QStringLiteral("0") + c : QString();
}

QString PastaSchemasRecebimento(const QString& configurada)
{
    // "nfe-PL_009_V4", "nfe-PL_010_V1.30": the package number orders the sets
    static const QRegularExpression re(QStringLiteral("^nfe-PL_(\\d+)_"));
    QDir pasta(configurada);
    // The name is read before cdUp moves to the parent, where the sibling packages are searched. A
    // folder not named like a package, or one without a parent, is used exactly as configured.
    const QRegularExpressionMatch propria = re.match(pasta.dirName());
    if (!propria.hasMatch() || !pasta.cdUp()) return configurada;
    QString melhor = configurada;
    int numero = propria.captured(1).toInt();
    // Only a strictly higher package number replaces the best so far, so among equal numbers the
    // first by name stays. From a configured nfe-PL_009_V4 with nfe-PL_010_V1 and nfe-PL_010_V1.30
    // beside it, nfe-PL_010_V1 is chosen. A folder without nfe_v4.00.xsd is passed over, as a
    // half-copied package would fail the validation of any note.
    for (const QFileInfo& d : pasta.entryInfoList({QStringLiteral("nfe-PL_*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch m = re.match(d.fileName());
        if (m.hasMatch() && m.captured(1).toInt() > numero && QFileInfo::exists(QDir(d.filePath()).filePath(QStringLiteral("nfe_v4.00.xsd")))) {
            numero = m.captured(1).toInt();
            // The slash at the end is needed because validarRecebida appends the schema's file
            // name directly to the folder.
            melhor = d.filePath() + u'/';
        }
    }
    return melhor;
}

namespace {

// The groups of a received note that no entry books (the tax reform's IBS, CBS and IS, the
// government purchase, the advance payment, ...): kept in the stored XML as they came.
const QStringList kGruposNaoEscriturados = {
    QStringLiteral("gCompraGov"),  QStringLiteral("gPagAntecipado"), QStringLiteral("DFeReferenciado"),
    QStringLiteral("IS"),          QStringLiteral("IBSCBS"),         QStringLiteral("vItem"),
    QStringLiteral("ISTot"),       QStringLiteral("IBSCBSTot"),      QStringLiteral("vNFTot"),
    QStringLiteral("agropecuario"), QStringLiteral("infPAA"),       QStringLiteral("tpNFDebito"),
    QStringLiteral("tpNFCredito"), QStringLiteral("cMunFGIBS"),      QStringLiteral("dPrevEntrega"),
    QStringLiteral("indBemMovelUsado"), QStringLiteral("indDoacao"),
};

// The unbooked groups the element holds, in document order, and the element without them (a
// copy for the schema check only: the stored XML keeps every byte).
struct GruposRecebidos {
    // Outermost group names, one mention apiece however many items repeat the group.
    QStringList presentes;
    // Left empty when the element could not be parsed to its end, which tells validarRecebida not
    // to try the copy.
    QByteArray semEles;
};
GruposRecebidos gruposNaoEscriturados(const QByteArray& el)
{
    GruposRecebidos g;
    QXmlStreamReader r(el);
    QXmlStreamWriter w(&g.semEles);
    // The depth inside a skipped group; 0 means the writer is copying. For an IBSCBS holding one
    // child it goes 1, 2, 1, 0, so the group ends at its own closing tag and not at the child's.
    int pulando = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && (pulando > 0 || kGruposNaoEscriturados.contains(r.name().toString()))) {
            // Read before it is raised: only the element that opens the skipping is named, not the
            // elements inside it.
            if (pulando++ == 0 && !g.presentes.contains(r.name().toString())) g.presentes << r.name().toString();
            continue;
        }
        if (r.isEndElement() && pulando > 0) {
            --pulando;
            continue;
        }
        // Texts inside a skipped group are dropped here as well, because the depth is above 0. The
        // document's start and end are not copied, so the result is the bare element, like the one
        // read.
        if (pulando == 0 && !r.isStartDocument() && !r.isEndDocument()) w.writeCurrentToken(r);
    }
    // A partial copy could fail the schema for reasons of its own, so it is thrown away.
    if (r.hasError()) g.semEles.clear();
    return g;
}

// A received note is judged by the newest NF-e set the program ships, not by the one it writes with:
// a supplier on a later layout is no typed entry. A note that still fails only because of groups no
// entry books is read, those groups named. Empty when valid.
QString validarRecebida(RIDOzNFe& componente, NotaFiscal& n, QStringList* mantidos)
{
    // The XML as received is preferred; the component's signed form serves only when no original
    // was kept.
    const QByteArray el = ExtrairElementoNFe(n.XMLOriginal().isEmpty() ? n.XMLAssinado() : n.XMLOriginal());
    if (el.isEmpty()) return QStringLiteral("NFe não encontrada no XML");
    // The schema follows the version the note itself declares, with two decimals: 4 gives
    // nfe_v4.00.xsd.
    const QString xsd = PastaSchemasRecebimento(componente.Configuracoes().Arquivos().PathSchemas()) +
                        QStringLiteral("nfe_v%1.xsd").arg(n.NFe().infNFe.Versao(), 0, 'f', 2);
    const GruposRecebidos g = gruposNaoEscriturados(el);
    QString erro;
    // The whole element is tried first. Groups found in a note that passes are reported too, since
    // a newer schema may accept what the entry still does not book.
    if (componente.SSL().Validar(AnsiString(el), xsd, erro)) {
        *mantidos = g.presentes;
        return {};
    }
    QString semEles;
    // The second trial needs both a group to leave out and a readable copy. Its own error is
    // discarded: the refusal below quotes the one found on the whole element, which is what the
    // supplier sent.
    if (!g.presentes.isEmpty() && !g.semEles.isEmpty() && componente.SSL().Validar(AnsiString(g.semEles), xsd, semEles)) {
        *mantidos = g.presentes;
        return {};
    }
    return QStringLiteral("Falha na validação dos dados da nota: %1\r\n%2").arg(n.NFe().Ide.nNF).arg(erro);
}

// Signer, certificate and protocol of a note the schema accepted.
Veredito verificarAutenticidade(RIDOzNFe& componente, NotaFiscal& n);

// The parts of the access key that the entry also books from the note (issuer, model, series and
// number): where they differ, "; " between them; empty when the key names the note. UF, month, type
// of issue, numeric code and check digit are not booked and not compared.
QString chaveDivergente(const TNFe& f, const QString& chave)
{
    // Pads with zeros on the left, so series 1 becomes 001 and number 1234 becomes 000001234. A
    // negative value counts as 0, and a longer one is not cut, so it shows up as a difference.
    const auto zeros = [](qint64 v, int n) { return QString::number(std::max<qint64>(v, 0)).rightJustified(n, u'0'); };
    // When the note carries the CNPJ of a body that issued it on another's behalf, that is the one
    // compared with the key. A CPF of 11 digits is padded with zeros to the 14 places the key
    // reserves.
    const QString doc = digitosImp(f.Avulsa.CNPJ.isEmpty() ? f.Emit.CNPJCPF : f.Avulsa.CNPJ);
    struct Parte {
        const char* nome;
        int inicio, tamanho;
        QString daNota;
    };
    // Positions count from 0 in the 44-digit key: 2 digits of UF and 4 of year and month come
    // first, then the issuer at 6 to 19, the model at 20 and 21, the series at 22 to 24 and the
    // number at 25 to 33.
    const Parte partes[] = {
        {"CNPJ/CPF do emitente", 6, 14, doc.rightJustified(14, u'0')},
        {"modelo", 20, 2, zeros(f.Ide.modelo, 2)},
        {"série", 22, 3, zeros(f.Ide.serie, 3)},
        {"número", 25, 9, zeros(f.Ide.nNF, 9)},
    };
    QStringList d;
    for (const Parte& p : partes) {
        // A key shorter than expected yields a shorter piece, which differs from the padded value
        // and is reported instead of passing.
        const QString naChave = chave.mid(p.inicio, p.tamanho);
        if (naChave != p.daNota)
            d << QStringLiteral("%1 %2 na chave e %3 na nota").arg(QString::fromUtf8(p.nome), naChave, p.daNota);
    }
    return d.join(QStringLiteral("; "));
}

}  // namespace

Veredito VerificarNota(RIDOzNFe& componente, NotaFiscal& n, const QString& cnpjEmpresa)
{
    const TNFe& f = n.NFe();
    const QString dest = digitosImp(f.Dest.CNPJCPF);
    // All 14 digits must match, so a note addressed to another branch of the same company is
    // refused. With no CNPJ configured for the station, no note passes.
    if (!f.Dest.idEstrangeiro.trimmed().isEmpty() || dest.size() != 14 || dest != digitosImp(cnpjEmpresa))
        return {Veredito::Recusada, kOutraEmpresa};
    QStringList mantidos;
    // The schema comes before the authenticity check, and a refusal here spares it.
    if (const QString erro = validarRecebida(componente, n, &mantidos); !erro.isEmpty()) return {Veredito::Recusada, erro};
    Veredito v = verificarAutenticidade(componente, n);
    // an entry under a key of another document would be looked up, confirmed and refused as that one
    if (v.tipo != Veredito::Recusada)
        if (const QString d = chaveDivergente(f, n.NumID()); !d.isEmpty())
            return {Veredito::Recusada, QStringLiteral("A chave de acesso %1 não confere com a nota (emitente %2): %3.")
                                            .arg(n.NumID(), f.Emit.xNome, d)};
    v.gruposMantidos = mantidos;
    // ImportarArquivo finds the verdict of a consulted note by this key, so an accepted verdict
    // must leave here with it filled.
    v.chave = n.NumID();
    return v;
}

namespace {
Veredito verificarAutenticidade(RIDOzNFe& componente, NotaFiscal& n)
{
    (void)componente;
    const TNFe& f = n.NFe();
    const QString chave = n.NumID();
    const QString emitente = digitosImp(f.Emit.CNPJCPF);
    Veredito v;
    // the one authenticity verdict that the summary and the DANFE also give
    const nfearquivo::Autenticidade a = nfearquivo::VerificarAutenticidade(n.XMLOriginal(), f);
    // A refusal from the shared check is final: no release can lift it. What follows can end in a
    // verdict that a manager may release.
    if (const QString recusa = a.Recusa(); !recusa.isEmpty())
        return {Veredito::Recusada, QStringLiteral("A nota %1 (emitente %2) não é autêntica como recebida: %3.")
                                        .arg(chave, f.Emit.xNome, recusa)};
    if (a.assinada && a.falhaAssinatura.isEmpty()) {
        const TDadosCertificado& s = a.signatario;
        const QString assinante = digitosImp(s.CNPJ);
        // Between companies the first 8 digits decide, because the head office may sign for a
        // branch: 11222333000181 and 11222333000262 count as the same signer. If either side is
        // not a 14-digit CNPJ, the documents must be equal in full.
        const bool mesmo = assinante.size() == 14 && emitente.size() == 14 ? assinante.left(8) == emitente.left(8)
                                                                         : assinante == emitente;
        if (!mesmo)
            return {Veredito::Recusada,
                    QStringLiteral("A nota %1 foi assinada por %2 (%3), e não pelo emitente %4 (%5).")
                        .arg(chave, s.RazaoSocial, assinante, f.Emit.xNome, emitente)};
        // moments, not wall clocks: the note states its own UTC offset, the certificate's dates are
        // the machine's local time
        const QDateTime emissao = f.Ide.dEmi.toMoment();
        // The test is against the moment of issue, not today, so a note signed with a certificate
        // that has expired since is still good. A date the certificate does not give is not
        // tested, and both limits are inclusive.
        if ((!s.DataInicio.isZero() && emissao < s.DataInicio.toMoment()) ||
            (!s.DataVenc.isZero() && emissao > s.DataVenc.toMoment()))
            return {Veredito::Recusada,
                    QStringLiteral("O certificado de %1 (%2) que assinou a nota %3 não era válido na emissão (%4).")
                        .arg(s.RazaoSocial, assinante, chave, dataHora(f.Ide.dEmi))};
        // The signature matches but its chain cannot be trusted on this machine. That asks for a
        // release, and the flag has ImportarArquivo put the note to the SEFAZ first, whose
        // confirmation makes the release needless.
        if (!a.confiavel()) {
            v = {Veredito::PrecisaLiberacao, QStringLiteral("Assinatura não confiável da nota %1 (emitente %2): %3.")
                                                 .arg(chave, f.Emit.xNome, a.cadeia.texto())};
            v.consultarNaSefaz = true;
        }
    } else {
        // Unsigned, or signed over other content: the signer's data prove nothing here, so they
        // are not examined and the manager's release is required.
        v = {Veredito::PrecisaLiberacao,
             QStringLiteral("Assinatura da nota %1 não confere (emitente %2).").arg(chave, f.Emit.xNome)};
    }
    const TProcNFe& p = f.procNFe;
    // Reached with any reason already found, which is put in front of this one so that the manager
    // reads both.
    if (p.chNFe.trimmed().isEmpty() && p.nProt.trimmed().isEmpty()) {
        const QString m = QStringLiteral("Nota %1 sem o protocolo de autorização.").arg(chave);
        return {Veredito::PrecisaLiberacao, v.motivo.isEmpty() ? m : v.motivo + u' ' + m};
    }
    // A protocol for another key says nothing about this note, so it is a refusal and not a case
    // for release.
    if (digitosImp(p.chNFe) != chave)
        return {Veredito::Recusada,
                QStringLiteral("O protocolo anexado à nota %1 (emitente %2) é de outra nota: %3.")
                    .arg(chave, f.Emit.xNome, p.chNFe)};
    // The two statuses with which the SEFAZ authorises a note: 100 in time and 150 after the
    // deadline. Anything else on the protocol refuses the note.
    if (p.cStat != 100 && p.cStat != 150)
        return {Veredito::Recusada,
                QStringLiteral("A nota %1 (emitente %2) não foi autorizada: %3 - %4.")
                    .arg(chave, f.Emit.xNome)
                    .arg(p.cStat)
                    .arg(p.xMotivo)};
    return v;
}
}  // namespace

QStringList Divergencias(QSqlDatabase db, const TNFe& f, int numero)
{
    QStringList d;
    const Cabecalho c = LerCabecalho(db, numero);
    const QString cnpj = digitosImp(f.Emit.CNPJCPF);
    const auto fornecedor = fornecedorCadastrado(db, f);
    // An entry whose supplier was not filled in is not compared. A filled one differs also when
    // the issuer is not registered at all, as no code could then match.
    if (c.codigoFornecedor > 0 && (!fornecedor || fornecedor->first != c.codigoFornecedor))
        d << QStringLiteral("Fornecedor da entrada (%1 - %2) não é o emitente do XML (%3 - CNPJ %4).")
                 .arg(c.codigoFornecedor)
                 .arg(c.nomeFornecedor, f.Emit.xNome, cnpj);
    if (c.documento != 0 && c.documento != f.Ide.nNF)
        d << QStringLiteral("Número do documento da entrada (%1) diferente do XML (%2).").arg(c.documento).arg(f.Ide.nNF);
    // Both sides are rounded to cents, so a difference in the third decimal is not reported. The
    // note's side is its full total, bonus items included.
    const Currency digitado = c.total.roundABNT(2), nota = f.Total.ICMSTot.vNF.roundABNT(2);
    if (digitado < nota) d << QStringLiteral("Valor total da entrada menor que o do XML.");
    if (digitado > nota) d << QStringLiteral("Valor total da entrada maior que o do XML.");
    const bool aPrazo = aPrazoImp(f);
    // Instalments are compared only when both sides are on credit; with the types apart, one line
    // about the type says enough.
    if (c.tipo.trimmed().toUpper() != QLatin1String(aPrazo ? "P" : "V")) {
        d << QStringLiteral("Tipo da venda da entrada não é o mesmo do XML.");
    } else if (aPrazo) {
        const std::vector<Parcela> parcelas = LerParcelas(db, numero);
        const int dups = f.Cobr.Dup.Count();
        // With different counts the instalments cannot be paired, so the counts are reported
        // instead of a list of false differences.
        if (static_cast<int>(parcelas.size()) != dups) {
            d << QStringLiteral("Total de parcelas da entrada (%1) não são as mesmas do XML (%2).").arg(parcelas.size()).arg(dups);
        } else {
            const QString fd = QStringLiteral("dd/MM/yyyy");
            // Instalments are paired by position, not by date: the same two instalments in the
            // opposite order are reported as differing.
            for (int i = 0; i < dups; ++i) {
                const Parcela& p = parcelas[static_cast<size_t>(i)];
                const TDupCollectionItem& x = *f.Cobr.Dup[i];
                if (p.vencimento != x.dVenc.toQDate())
                    d << QStringLiteral("Vencimento da parcela %1º %2 é diferente do XML que tem o vencimento de %3.")
                             .arg(i + 1)
                             .arg(p.vencimento.toString(fd), x.dVenc.toQDate().toString(fd));
                if (p.valor.roundABNT(2) != x.vDup.roundABNT(2))
                    d << QStringLiteral("Valor da parcela %1º R$ %2 é diferente do XML que tem o valor de R$ %3.")
                             .arg(i + 1)
                             .arg(p.valor.roundABNT(2).toStringBR(2, true), x.vDup.roundABNT(2).toStringBR(2, true));
            }
        }
    }
    return d;
}

QString AvisoDivergencias(const QStringList& divergencias)
{
    QString t = QStringLiteral("Divergências identificadas:\r\n");
    for (const QString& x : divergencias) t += x + QStringLiteral("\r\n");
    return t + QStringLiteral("\r\n\r\nNecessário liberação do gerente para continuar!");
}

std::vector<qint64> ProdutosDaEntrada(QSqlDatabase db, int numero)
{
    // Distinct codes in ascending order; rows without a product are left out, so the conversion
    // below has a value in every row.
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT DISTINCT codigo_produto FROM entrad2 WHERE numero = $1::integer AND codigo_produto IS NOT NULL "
                           "ORDER BY 1"),
        {QString::number(numero)});
    std::vector<qint64> v;
    for (const auto& l : r.linhas) v.push_back(l[0]->toLongLong());
    return v;
}

bool ComCertificado(RIDOzNFe& componente)
{
    const auto& c = componente.Configuracoes().Certificados();
    // Either a PFX file or a serial number is enough. This tells that a certificate is configured,
    // not that it can be opened; a failure to use it appears at the consultation.
    return !c.ArquivoPFX().trimmed().isEmpty() || !c.NumeroSerie().trimmed().isEmpty();
}

OpcoesImportacao LerOpcoesImportacao(QSqlDatabase db, int estacao)
{
    OpcoesImportacao o;
    // Without a row for the station the CNPJ stays empty, and VerificarNota then refuses the notes
    // as another company's.
    const auto e = pgdireto::Executa(
        db, QStringLiteral("SELECT emitente_cnpj FROM parametros_nota WHERE estacao = $1::integer ORDER BY 1 LIMIT 1"),
        {QString::number(estacao)});
    if (!e.vazio()) o.cnpjEmpresa = e.linhas[0][0].value_or(QString());
    // COALESCE keeps every column non-null, which the dereferences below rely on. A station
    // without a row keeps the defaults of OpcoesImportacao.
    const auto p = pgdireto::Executa(
        db,
        QStringLiteral("SELECT COALESCE(importar_produtos_automaticamente, false), COALESCE(calcular_custo_ratear, 'N'), "
                       "COALESCE(adiciona_codigo_produto, false), COALESCE(converter_produto_automaticamente_entrada_xml, false), "
                       "COALESCE(confrontar_dados_xml_entrada, false) FROM parametros_produtos WHERE estacao = $1::integer"),
        {QString::number(estacao)});
    if (!p.vazio()) {
        // Booleans arrive as the text t or f, whereas calcular_custo_ratear is a text column
        // holding S or N. The user, the date and the callbacks are not set here and remain for the
        // caller to fill.
        o.automatico = *p.linhas[0][0] == QLatin1String("t");
        o.calcularCustoRatear = p.linhas[0][1]->trimmed() == QLatin1String("S");
        o.adicionaCodigoProduto = *p.linhas[0][2] == QLatin1String("t");
        o.converterUnidade = *p.linhas[0][3] == QLatin1String("t");
        o.confrontar = *p.linhas[0][4] == QLatin1String("t");
    }
    return o;
}

void IncluirRevisados(QSqlDatabase db, int numero, const std::vector<ItemRevisao>& itens, bool converterUnidade,
                      const QDate& hoje, bool sobreDigitados, const std::optional<UFuncoesProdutos::Sessao>& auditoria)
{
    if (auditoria) UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    // Two stations reviewing one note's entry (the second import of the note is given the entry
    // the first left without items) include one after the other, the second seeing the first's items.
    const funcoes::FilaPostagem fila(db, kFilaRevisaoEntrada, {numero});
    // its commit's answer lost, the inclusion is asked for by its transaction's number and told done:
    // included again, every item (and every product it registered) would stand twice
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        // The lock comes before any reading, so the header and the items checked next cannot be
        // changed by a posting until this transaction ends.
        TravarNaoLancada(db, numero);
        const Cabecalho c = LerCabecalho(db, numero);
        // A note's items go into its entry once: another station that reviewed the same entry has
        // put them in already.
        if (c.xml && !sobreDigitados &&
            !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM entrad2 WHERE numero = $1::integer LIMIT 1"),
                               {QString::number(numero)})
                 .vazio())
            throw EEntrada(QStringLiteral("Os itens desta nota já foram incluídos na entrada %1 (por outra estação); "
                                          "nada foi incluído de novo. Confira a entrada %1.")
                               .arg(numero));
        // the typed items each note item may take the place of, by product, in the order typed
        std::map<qint64, std::vector<Item>> digitados;
        // Filled only for an entry typed beforehand. A product typed on two rows has both in its
        // list, to be used up one at a time.
        if (sobreDigitados)
            for (Item& t : LerItens(db, numero)) digitados[t.codigoProduto].push_back(std::move(t));
        // The bindings written below belong to a supplier, so an entry without one cannot take the
        // items.
        if (c.codigoFornecedor <= 0) throw EEntrada(kSemFornecedor);
        // the products first (the new ones registered), then their names and conversions read at once
        std::vector<qint64> codigos;
        codigos.reserve(itens.size());
        for (const ItemRevisao& r : itens) {
            qint64 codigo = r.codigoProduto;
            // A code of 0 is accepted only with the mark to register. The throw undoes the whole
            // transaction, including products registered for earlier items.
            if (codigo == 0 && !r.cadastrar)
                throw EEntrada(QStringLiteral("O item %1 - %2 não tem produto vinculado nem marcado para cadastro.")
                                   .arg(r.cProd, r.xProd));
            if (codigo == 0) {
                codigo = cadastrarImp(db, r);
                if (auditoria)
                    UFuncoesProdutos::CopiaAuditoria(db, *auditoria, codigo, QStringLiteral("I"),
                                                     QStringLiteral("ENTRADA AUTOMÁTICA DE PRODUTOS - Nº ") + QString::number(numero));
            }
            // One code per item in the same order; the loops below use one index for both vectors.
            codigos.push_back(codigo);
        }
        QStringList lista;
        for (qint64 codigo : codigos) lista << QString::number(codigo);
        // What the items take from their products: name, margin, interest, previous cost and prices,
        // a recent promotion, reference, location and the fiscal profile when it exists.
        struct DoProduto {
            QString nome, referencia, localizacao;
            Currency ml, vista, juros, prazo, custo, promocao;
            QDate inicio, fim;
            std::optional<int> perfil, cfop;
        };
        std::map<qint64, DoProduto> produtos;
        if (!codigos.empty()) {
            // The profile is joined as text, so a profile field holding something other than a
            // number finds no match instead of failing the cast. The left join keeps such a
            // product, with the profile columns null.
            const auto p = pgdireto::Executa(
                db,
                QStringLiteral("SELECT p.codigo, p.nome, round(COALESCE(p.ml, 0), 4), round(COALESCE(p.preco_vista, 0), 4), "
                               "round(COALESCE(p.juros, 0), 4), round(COALESCE(p.preco_prazo, 0), 4), "
                               "round(COALESCE(p.custo, 0), 4), p.data_inicio_promocao, p.data_fim_promocao, "
                               "round(COALESCE(p.preco_promocao, 0), 4), p.referencia1, p.localizacao, f.codigo, f.cfop "
                               "FROM produtos p LEFT JOIN configuracao_cfop f ON f.codigo::text = btrim(p.codigo_perfil_fiscal::text) "
                               "WHERE p.codigo = ANY ($1::bigint[])"),
                {QLatin1Char('{') + lista.join(QLatin1Char(',')) + QLatin1Char('}')});
            const auto moeda = [](const Valor& v) { return v ? Currency::fromString(*v) : Currency(); };
            const auto data = [](const Valor& v) { return v ? QDate::fromString(*v, Qt::ISODate) : QDate(); };
            for (const auto& l : p.linhas) {
                // The struct's order is not the query's: the promotion price is column 9, while
                // the dates are columns 7 and 8. A change in either order must be made in both.
                DoProduto d{l[1].value_or(QString()), l[10].value_or(QString()), l[11].value_or(QString()),
                            moeda(l[2]), moeda(l[3]), moeda(l[4]), moeda(l[5]), moeda(l[6]), moeda(l[9]),
                            data(l[7]), data(l[8]), std::nullopt, std::nullopt};
                if (l[12]) d.perfil = l[12]->toInt();
                if (l[13] && !l[13]->trimmed().isEmpty()) d.cfop = l[13]->trimmed().toInt();
                produtos[l[0]->toLongLong()] = std::move(d);
            }
        }
        std::map<std::pair<qint64, QString>, ConversaoUnidade> conversoes;
        if (converterUnidade) {
            std::vector<std::pair<qint64, QString>> chaves;
            // The first four characters of the supplier's unit. The search further down cuts it in
            // the same way, or no conversion would be found.
            for (size_t i = 0; i < itens.size(); ++i) chaves.emplace_back(codigos[i], itens[i].un.left(4));
            conversoes = conversoesImp(db, chaves);
        }
        for (size_t i = 0; i < itens.size(); ++i) {
            const ItemRevisao& r = itens[i];
            const qint64 codigo = codigos[i];
            const auto achado = produtos.find(codigo);
            // Covers a code that came with the review but no longer exists in the registry;
            // without this the item would be written with no product data.
            if (achado == produtos.end()) throw EEntrada(QStringLiteral("Produto %1 não encontrado no cadastro.").arg(codigo));
            const DoProduto& d = achado->second;
            // Written for already bound items too, which refreshes the names, so the next note
            // with this supplier code arrives bound. It is undone with the rest if a later item
            // fails.
            vincularImp(db, c.codigoFornecedor, c.nomeFornecedor, codigo, d.nome, r.cProd, r.xProd);
            Item it = r.item;
            it.codigoProduto = codigo;
            // a bound product keeps its own name (the posting writes the item's name into it)
            if (r.codigoProduto != 0 && !d.nome.trimmed().isEmpty()) it.nomeProduto = d.nome.left(100);
            // a promotion begun more than 30 days before the import is not carried
            if (d.inicio.isValid() && (!hoje.isValid() || d.inicio >= hoje.addDays(-30))) {
                // The 30th day still counts: on 31 March a promotion begun on 1 March is carried
                // and one begun on 28 February is not. Without a valid date in hoje the limit does
                // not apply.
                it.inicioPromocao = d.inicio;
                it.fimPromocao = d.fim;
                it.precoPromocao = d.promocao;
            }
            it.referencia1 = d.referencia;
            it.localizacao = d.localizacao;
            it.codigoCfop = d.perfil;
            // The CFOP belongs to the profile, so without an existing profile neither is set.
            it.cfop = d.perfil ? d.cfop : std::nullopt;
            // Must come before the prices below: they are built on custoUn, and computed earlier
            // they would be prices of the supplier's unit, a whole box for instance, and not of
            // the product's.
            if (converterUnidade) {
                const auto conv = conversoes.find({codigo, r.un.left(4)});
                if (conv != conversoes.end()) converterImp(it, conv->second);
            }
            // the sale prices follow the product's margin and interest over the cost received
            it.custoUnAnterior = d.custo;
            it.precoVistaAnterior = d.vista;
            it.precoPrazoAnterior = d.prazo;
            it.ml = d.ml;
            it.jurosPrazo = d.juros;
            // Replaces the provisional price given by itemDaNota. The credit price on the next
            // line is built on this one, so the order matters.
            it.precoVista = PrecoPelaMargem(it.custoUn, d.ml);
            it.precoPrazo = PrazoPeloJuros(it.precoVista, d.juros);
            auto typed = digitados.find(codigo);
            // No typed row of this product is left, so the note's item enters as a new one. Typed
            // rows that no note item claims are not touched or deleted.
            if (typed == digitados.end() || typed->second.empty()) {
                IncluirItem(db, numero, it);
                continue;
            }
            Item t = std::move(typed->second.front());
            // Taken off the list so that it serves one note item only. With two typed rows of a
            // product and three in the note, the first two are overwritten in typing order and the
            // third is added.
            typed->second.erase(typed->second.begin());
            GravarItem(db, numero, NotaSobreDigitado(t, it));
        }
    });
}

Item NotaSobreDigitado(const Item& digitado, const Item& nota)
{
    // Starts from the typed item and takes from the note its unit, classification, quantity,
    // costs, freight and taxes. What is not assigned below stays as typed: the pk, by which
    // GravarItem finds the row, the product, its name and the sale prices. The note's side arrives
    // already converted to the product's unit.
    Item r = digitado;
    r.un = nota.un;
    r.ncm = nota.ncm;
    r.cest = nota.cest;
    r.qtd = nota.qtd;
    r.custoUn = nota.custoUn;
    r.custoTotal = nota.custoTotal;
    r.custoSemImposto = nota.custoSemImposto;
    r.custoComImposto = nota.custoComImposto;
    r.valorFrete = nota.valorFrete;
    r.cstIcms = nota.cstIcms;
    r.baseIcms = nota.baseIcms;
    r.icms = nota.icms;
    r.valorIcms = nota.valorIcms;
    r.baseSubs = nota.baseSubs;
    r.porcSubst = nota.porcSubst;
    r.icmsSubst = nota.icmsSubst;
    r.valorSubs = nota.valorSubs;
    r.cstIpi = nota.cstIpi;
    r.baseIpi = nota.baseIpi;
    r.ipi = nota.ipi;
    r.valorIpi = nota.valorIpi;
    r.cstPis = nota.cstPis;
    r.basePis = nota.basePis;
    r.pis = nota.pis;
    r.valorPis = nota.valorPis;
    r.cstCofins = nota.cstCofins;
    r.baseCofins = nota.baseCofins;
    r.cofins = nota.cofins;
    r.valorCofins = nota.valorCofins;
    return r;
}

namespace {

// Copies, not references: the consultation empties the note list, and anything pointing into it
// would be left dangling.
struct Consultada {
    QString chave, emitente, digest;
};
Consultada consultada(NotaFiscal& n) { return {n.NumID(), n.NFe().Emit.xNome, n.NFe().signature.DigestValue.trimmed()}; }

// The authority's word on the key against the document; its service's faults reach the caller.
nfearquivo::RespostaSefaz consultarNaSefaz(RIDOzNFe& componente, const Consultada& q)
{
    // Must run first: the status, reason and protocol read below are the results this call leaves
    // in the component. The digest in that protocol is then compared with the one in the note's
    // signature.
    componente.Consultar(q.chave);
    TNFeConsulta& c = componente.WebServices().Consulta();
    return nfearquivo::AvaliarConsultaSefaz(q.chave, q.emitente, q.digest, c.cStat, c.XMotivo, c.Retorno().protNFe().digVal.trimmed());
}

}  // namespace

std::vector<ResultadoImportacao> ImportarArquivo(QSqlDatabase db, RIDOzNFe& componente, const QString& arquivo,
                                                 const OpcoesImportacao& o)
{
    std::vector<ResultadoImportacao> feitos;
    // No file chosen is no error: the result is empty and nothing is read.
    if (arquivo.trimmed().isEmpty()) return feitos;
    TNotasFiscais& notas = componente.NotasFiscais();
    notas.Clear();
    QString texto;
    // The file read once, under the fiscal files' bound, and split from those bytes.
    QByteArray bytes;
    const auto carregar = [&] {
        // Works on a copy, so bytes stays exactly as read for the stored text, the diagnosis and
        // later reloads. A file without an XML declaration gets one naming UTF-8.
        QByteArray x = bytes;
        if (!x.trimmed().startsWith("<?xml")) x.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        if (!notas.LoadFromString(x)) throw EEntrada(kArquivoInvalido);
        // Loading from memory knows no file name, so it is set again after each load.
        for (int i = 0; i < notas.Count(); ++i) notas[i].NomeArq = arquivo;
    };
    try {
        if (!QFile::exists(arquivo)) throw EEntrada(kArquivoInvalido);
        bytes = LerArquivoFiscal(arquivo);
        // what is wrong with the file goes with the message
        try {
            carregar();
        } catch (const EEntrada&) {
            throw EEntrada(kArquivoInvalido + QStringLiteral("\r\n") + nfearquivo::DiagnosticoXml(bytes));
        }
        // each entry keeps its own document, never the whole file of several
        if (notas.Count() == 1) texto = QString::fromUtf8(bytes);
    } catch (const EEntrada&) {
        // Passed on before the general handler sees it: EEntrada is an Exception too, and its
        // message already starts with the same sentence, which would appear twice.
        throw;
    } catch (const Exception& e) {
        // What the reader found wrong goes with the message.
        throw EEntrada(kArquivoInvalido + QStringLiteral("\r\n") + e.Message());
    } catch (const std::exception& e) {
        throw EEntrada(kArquivoInvalido + QStringLiteral("\r\n") + QString::fromLocal8Bit(e.what()));
    }
    // Every document is checked before the first is written.
    std::vector<Veredito> vereditos;
    for (int i = 0; i < notas.Count(); ++i) {
        vereditos.push_back(VerificarNota(componente, notas[i], o.cnpjEmpresa));
        // One refused document refuses the whole file, even if the others are good.
        if (vereditos.back().tipo == Veredito::Recusada) throw EEntrada(vereditos.back().motivo);
    }
    // The consultation empties the component's list: the keys first, the file read again after.
    const int lidas = notas.Count();
    const auto recarregar = [&] {
        notas.Clear();
        carregar();
        // The verdicts and the lists built from them are matched to the notes by index, which
        // holds only while a reload gives the same notes.
        if (notas.Count() != lidas) throw EEntrada(kArquivoInvalido);
    };
    // A signer's chain this machine cannot check is put to the authority, with the station's
    // certificate: its digest and status decide, and the manager's release stands only when it could
    // not be asked (the reason goes with the release).
    QSet<QString> consultadas;
    std::vector<Consultada> aConfirmar;
    for (int i = 0; i < notas.Count(); ++i)
        if (vereditos[size_t(i)].consultarNaSefaz) aConfirmar.push_back(consultada(notas[i]));
    const bool comCertificado = ComCertificado(componente);
    bool consultou = false;  // even a failed query empties the list
    for (const Consultada& q : aConfirmar) {
        // Always found: q comes from a note whose verdict was stored with its key. For a note
        // repeated in the file this is the first occurrence, the one whose verdict is used further
        // on.
        auto v = std::find_if(vereditos.begin(), vereditos.end(), [&](const Veredito& x) { return x.chave == q.chave; });
        nfearquivo::RespostaSefaz r;
        if (!comCertificado) {
            r.motivo = QStringLiteral("a estação não tem certificado digital para consultá-la");
        } else {
            consultou = true;
            try {
                r = consultarNaSefaz(componente, q);
                // Reached only when the consultation gave an answer. A note whose query failed is
                // not marked, so the general consultation below asks for it again.
                consultadas.insert(q.chave);
            } catch (const Exception& e) {
                r.motivo = e.Message();
            } catch (const std::exception& e) {
                r.motivo = QString::fromLocal8Bit(e.what());
            }
        }
        // The authority's refusal ends the import of the whole file; nothing has been written at
        // this point.
        if (!r.recusa.isEmpty()) throw EEntrada(r.recusa);
        if (r.confirmada) {
            // Still quotes the reason that raised the doubt, so the entry records both the doubt
            // and what settled it.
            v->confirmada = QStringLiteral("Nota %1 confirmada na SEFAZ (digVal e situação): %2").arg(q.chave, v->motivo);
            v->tipo = Veredito::Aceita;
        } else {
            // The verdict stays one that needs release, and the text the manager sees and the
            // entry keeps tells why the SEFAZ did not decide.
            v->motivo += QStringLiteral(" A SEFAZ não pôde ser consultada: %1.").arg(r.motivo);
        }
    }
    if (consultou) recarregar();
    // A document the file holds more than once (its key) is one note: entered once, released once.
    std::vector<int> primeira;
    std::map<QString, int> vezes, indice;
    for (int i = 0; i < notas.Count(); ++i) {
        const QString chave = notas[i].NumID();
        // emplace does not replace an existing key, so it returns the first index seen. For keys
        // A, B, A primeira becomes 0, 1, 0, and vezes holds 2 for A and 1 for B.
        primeira.push_back(indice.emplace(chave, i).first->second);
        ++vezes[chave];
    }
    std::vector<QString> liberacoes, mantidos, confirmadas;
    for (int i = 0; i < notas.Count(); ++i) {
        const Veredito& v = vereditos[size_t(i)];
        if (primeira[size_t(i)] != i) {
            // A repeated note copies the texts of its first occurrence, which keeps the three
            // lists as long as the note list and asks the manager once.
            liberacoes.push_back(liberacoes[size_t(primeira[size_t(i)])]);
            confirmadas.push_back(confirmadas[size_t(primeira[size_t(i)])]);
            mantidos.push_back(mantidos[size_t(primeira[size_t(i)])]);
            continue;
        }
        if (v.tipo == Veredito::PrecisaLiberacao) {
            // the release stands only for a manager, whoever the window let through
            std::optional<platform::SessaoUsuario> gerente = o.gerente;
            // The session already at hand is tried first, and the window is opened only if it is
            // not a manager's. Whoever the window returns is checked again on the next line.
            if (!liberadoPeloGerente(gerente, db) && o.pedirLiberacao) gerente = o.pedirLiberacao(v.motivo);
            if (!liberadoPeloGerente(gerente, db))
                throw EEntrada(v.motivo + QStringLiteral("\r\nNecessário liberação do gerente para continuar!"));
        }
        // a note taken without its signature verified says so in the entry
        liberacoes.push_back(v.tipo == Veredito::PrecisaLiberacao
                                 ? QStringLiteral("LIBERADO PELO GERENTE SEM VERIFICAÇÃO: ") + v.motivo
                                 : v.confirmada);
        confirmadas.push_back(v.confirmada);
        mantidos.push_back(v.gruposMantidos.isEmpty() ? QString() : kGruposMantidos.arg(v.gruposMantidos.join(QStringLiteral(", "))));
        if (!mantidos.back().isEmpty())
            liberacoes.back() += (liberacoes.back().isEmpty() ? QString() : QStringLiteral(" ")) + mantidos.back();
    }
    if (o.consultarChave) {
        std::vector<Consultada> chaves;
        // Collected in full before the first query, for the list is empty after it. First
        // occurrences not yet answered are asked once apiece.
        for (int i = 0; i < notas.Count(); ++i)
            if (primeira[size_t(i)] == i && !consultadas.contains(notas[i].NumID())) chaves.push_back(consultada(notas[i]));
        for (const Consultada& q : chaves)
            if (const nfearquivo::RespostaSefaz r = consultarNaSefaz(componente, q); !r.recusa.isEmpty()) throw EEntrada(r.recusa);
        if (!chaves.empty()) recarregar();
    }
    if (o.confrontar && o.entradaDigitada > 0) {
        // The note against the entry typed from its paper invoice, before anything is written.
        if (vezes.size() != 1) throw EEntrada(kUmaNotaPorEntrada.arg(vezes.size()));
        // An early refusal that spares the comparison and its question. importarNota checks again
        // under the lock, since the entry may be posted in between.
        if (LerCabecalho(db, o.entradaDigitada).lancado) throw EEntrada(kJaLancadaOutraEstacao);
        const QStringList d = Divergencias(db, notas[0].NFe(), o.entradaDigitada);
        if (!d.isEmpty()) {
            // Without a callback, or without a manager's answer, the import stops quietly: an
            // empty result and nothing written.
            if (!o.liberarDivergencias || !liberadoPeloGerente(o.liberarDivergencias(AvisoDivergencias(d)), db)) return feitos;
            const QString m = QStringLiteral("LIBERADO PELO GERENTE (DIVERGÊNCIAS): ") + d.join(u' ');
            // Index 0 is right because a single distinct note was required above, and its first
            // occurrence is the one written. The text ends in the entry's internal notes.
            liberacoes[0] = liberacoes[0].isEmpty() ? m : liberacoes[0] + u' ' + m;
        }
    }
    // An issuer not yet a supplier is registered with the shop's consent, asked before any write.
    std::vector<bool> fornecedorNovo;
    for (int i = 0; i < notas.Count(); ++i) {
        // Recorded before the writing, because importarNota registers the supplier and afterwards
        // the question could no longer be answered. Repeated notes are marked false.
        fornecedorNovo.push_back(primeira[size_t(i)] == i && !fornecedorCadastrado(db, notas[i].NFe()));
        if (fornecedorNovo.back() && !o.automatico && o.cadastrarFornecedor && !o.cadastrarFornecedor(kCadastrarFornecedor))
            return feitos;
    }
    for (int i = 0; i < notas.Count(); ++i) {
        if (primeira[size_t(i)] != i) continue;
        try {
            feitos.push_back(importarNota(db, notas[i], notas.Count() == 1 ? texto : QString::fromUtf8(notas[i].XMLOriginal()),
                                          liberacoes[i], o));
        } catch (const ENotaJaImportada& e) {
            // The file's one note: refused, its entry offered. Among others it is named and the rest go
            // on: ended here, the notes after it could never be imported from this file.
            if (vezes.size() == 1) throw;
            // The refused note still gets a result, with the number of the entry it already has;
            // jaExistia keeps it from counting as written in the handler below.
            ResultadoImportacao j;
            j.numero = e.numero;
            j.chave = notas[i].NumID();
            j.jaExistia = true;
            j.aviso = e.Message();
            feitos.push_back(std::move(j));
            continue;
        } catch (const std::exception& e) {
            // Thrown past the notes written before it, their reviews would be lost with it: their
            // entries would stay without items that could never be imported again.
            const bool escritas = std::any_of(feitos.begin(), feitos.end(), [](const ResultadoImportacao& r) { return !r.jaExistia; });
            // With nothing written before it, the error can go up without losing a review. An
            // uncertain outcome goes up as well, since a result saying the note failed could be
            // untrue.
            if (!escritas || funcoes::DesfechoIncerto(e)) throw;
            ResultadoImportacao f;
            f.chave = notas[i].NumID();
            const auto* propria = dynamic_cast<const EEntrada*>(&e);
            // The document's own refusals are shown as they are; other errors are first put into
            // words for the user.
            f.falha = propria ? propria->Message() : funcoes::MensagemErroUsuario(e);
            feitos.push_back(std::move(f));
            // The notes after the failed one are not tried. Those written before it go back with
            // their reviews, and this last result carries the reason.
            break;
        }
        if (!o.consultarChave) feitos.back().aviso = kSituacaoNaoConsultada.arg(feitos.back().chave);
        // The supplier's message goes in front of the warning already there, so this must follow
        // the line above, which assigns the text and does not append.
        if (fornecedorNovo[size_t(i)] && !o.automatico && o.cadastrarFornecedor)
            feitos.back().aviso = kFornecedorIncluido +
                                  (feitos.back().aviso.isEmpty() ? QString() : QStringLiteral("\r\n") + feitos.back().aviso);
        const int n = vezes[feitos.back().chave];
        // Appends what applies, one per line: the SEFAZ confirmation, the groups kept, and the
        // repetition when the key occurs more than once in the file. Empty texts add no blank
        // line.
        for (const QString& a : {confirmadas[size_t(i)], mantidos[size_t(i)],
                                 n > 1 ? kNotaRepetidaNoArquivo.arg(feitos.back().chave).arg(n) : QString()})
            if (!a.isEmpty()) feitos.back().aviso += (feitos.back().aviso.isEmpty() ? QString() : QStringLiteral("\r\n")) + a;
    }
    return feitos;
}

std::optional<ProdutoVinculo> ProdutoParaVinculo(QSqlDatabase db, const QString& texto)
{
    if (texto.trimmed().isEmpty()) return std::nullopt;
    UFuncoesGerais::EtiquetaBalanca semEtiqueta;
    semEtiqueta.tamanhoCodigoBarras = 0;  // a scale label names no product here
    const auto r = UFuncoesGerais::PesquisarProdutos(db, texto.trimmed(), semEtiqueta, false);
    if (!r.produto) return std::nullopt;
    // The search result is read again by its code, so that an inactive product is not offered for
    // binding even if the search found it.
    const auto p = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo, nome, un FROM produtos WHERE codigo = $1::bigint AND ativo = true"),
        {QString::number(r.produto->codigo)});
    if (p.vazio()) return std::nullopt;
    return ProdutoVinculo{p.linhas[0][0]->toLongLong(), p.linhas[0][1].value_or(QString()),
                          p.linhas[0][2].value_or(QString())};
}

}  // namespace Entrada
