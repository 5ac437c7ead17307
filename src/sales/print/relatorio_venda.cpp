/*
 * Builds two documents from a posted sale, the full sale report and a 100 x 150 mm label, and
 * sends them to a printer or preview. For the report, the rows are read once into a MontagemRv,
 * the page parameters are computed from them, and then one function per section adds its bands,
 * linked to the sale by the numero column. The label instead reads its lines from a temporary
 * table of the station, which has to be filled on the same connection beforehand. In both cases a
 * missing sale yields a null report and nothing is printed, while an output error is thrown as an
 * exception.
 */
#include "sales/print/relatorio_venda.h"

#include "platform/report/mascara.h"
#include "platform/report/modelo.h"
#include "platform/report/saida.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/informacoes_cabecalho.h"

#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

namespace UFuncoesVendas {

namespace {

using namespace report;

const QString kMoedaRv = QStringLiteral("#,##0.00");

// Literals here hold accented Portuguese text in UTF-8, so they must be decoded as such; a plain
// Latin-1 conversion would garble captions such as "Mecânico".
QString Rv(const char* t) { return QString::fromUtf8(t); }

std::shared_ptr<VisaoDados> visaoRv(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    PrepararConsultaExata(q);
    funcoes::Executa(q, sql, p);
    return VisaoDados::daConsulta(q);
}

// The sale as its report reads it: a sale on credit as the live cash receipt of its entry, else its
// own row with the credit it generated; a cash sale with the credit it used.
std::shared_ptr<VisaoDados> vendaDoRelatorio(QSqlDatabase db, int numero, bool* prazo)
{
    const funcoes::Parametros p{{Rv(":pNum"), numero}};
    // The credit is given the alias credito_compra in each of the three queries of this function,
    // so that ParametrosRv can read one column name whatever kind of sale it is.
    auto v = visaoRv(db, Rv("SELECT *, COALESCE(vale_compra, 0) AS credito_compra FROM vendas1 WHERE numero = :pNum"), p);
    *prazo = v->quantidade() > 0 && v->valor(0, Rv("tipo")).toString().trimmed().toUpper() != QLatin1String("V");
    // An empty result leaves prazo false and returns the empty view, which LerVendaRv takes as "no
    // such sale".
    if (!*prazo || v->quantidade() == 0) return v;
    // Goes from the sale to its receivables, from those to the cash lines that settled them, and
    // on to the cash movement. Reversed movements are left out and the lowest lancamento wins. The
    // payment amounts, seller and customer come from that movement, while total, discount, notes
    // and vehicle come from the sale. The column list has to keep each field that ParametrosRv
    // reads, since no SELECT * covers for a missing one.
    auto recibo = visaoRv(
        db,
        Rv("SELECT c1.codigo_vendedor, c1.nome_vendedor, v1.documento, v1.numero, v1.codigo_mecanico, v1.nome_mecanico, "
           "v1.tipo, v1.boleto, c1.codigo_cliente, c1.nome_cliente, v1.total, c1.troco, c1.dinheiro, c1.cheque_bom, "
           "c1.cheque_pre, c1.cartao, c1.ticket, c1.outros, c1.credito_compra, v1.sub_total, v1.desconto, v1.obs1, v1.obs2, "
           "v1.obs3, v1.obs4, v1.emissao, v1.hora, c1.descricao_outros, v1.placa, v1.km, v1.frota, v1.modelo FROM caimov2 "
           "c2, receber r, caimov1 c1, vendas1 v1 WHERE c2.lancamento = c1.lancamento AND r.lancamento = c2.lanc_receber "
           "AND c1.operacao = 'R' AND v1.numero = r.documento AND c1.estornado = 'N' AND v1.numero = :pNum ORDER BY "
           "c1.lancamento LIMIT 1"),
        p);
    if (recibo->quantidade() > 0) return recibo;
    // No live receipt was found, for instance because nothing was paid on entry or its movement
    // was reversed. The sale's own row then serves, with the credit it generated in place of the
    // credit it used.
    return visaoRv(db, Rv("SELECT *, COALESCE(credito_compra_gerado, 0) AS credito_compra FROM vendas1 WHERE numero = :pNum"),
                   p);
}

// A view of one row (or none) keyed by the sale: the caption of a list printed only when the list has rows.
std::shared_ptr<VisaoDados> legendaRv(const QVariant& chave, bool presente)
{
    auto v = std::make_shared<VisaoDados>(QStringList{Rv("numero")});
    // The single column has the same name as the link field set in subDetalheRv, so the caption's
    // row is matched to the sale like the rows of the list below it.
    if (presente) v->adicionar({chave});
    return v;
}

// Adds a band whose rows are joined to the sale by numero on both sides. A view passed here must
// therefore have a numero column; the query of product locations makes one from its parameter for
// this purpose.
Banda& subDetalheRv(Relatorio& r, const QString& nome, double altura, std::shared_ptr<VisaoDados> dados)
{
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, altura);
    b.dados = std::move(dados);
    b.campoMestre = Rv("numero");
    b.campoDetalhe = Rv("numero");
    return b;
}

// One column of a printed list, with position and width in millimetres. The same vector drives
// both the captions and the rows, which keeps them aligned. When numero is true the column is set
// to the right, and an empty mascara leaves the value unformatted.
struct ColunaRv {
    const char* legenda;
    const char* campo;
    double x, largura;
    bool numero;
    QString mascara;
};

// Writes the title in the first 5 mm and the captions over a grey box in the next 5 mm, so the
// band needs at least 10 mm of height. Each caption is inset by 1 mm on both sides: a column at 20
// mm that is 95 mm wide has its text from 21 to 114 mm.
void legendasRv(Banda& b, const QString& titulo, const std::vector<ColunaRv>& colunas, const Fonte& negrito)
{
    b.texto(b.nome + Rv("_titulo"), QRectF(0, 0, mm(200), mm(5)), titulo, negrito);
    b.retangulo(b.nome + Rv("_caixa"), QRectF(0, mm(5), mm(200), mm(5)), 1, QColor(230, 230, 230));
    for (const ColunaRv& c : colunas)
        b.texto(b.nome + Rv("_") + Rv(c.campo), QRectF(mm(c.x + 1), mm(5.5), mm(c.largura - 2), mm(4)), Rv(c.legenda),
                negrito, c.numero ? Alinhamento::Direita : Alinhamento::Esquerda);
}

// Takes altura in millimetres, not in the converted units given to subDetalheRv. The fields keep
// half a millimetre free above and below: a 4.5 mm row has fields 3.5 mm high.
void linhaRv(Banda& b, const std::vector<ColunaRv>& colunas, const Fonte& f, double altura)
{
    for (const ColunaRv& c : colunas) {
        b.campo(b.nome + Rv("_") + Rv(c.campo), QRectF(mm(c.x + 1), mm(0.5), mm(c.largura - 2), mm(altura - 1)), Rv(c.campo),
                f, c.numero ? Alinhamento::Direita : Alinhamento::Esquerda, c.mascara);
    }
}

// Reads row 0 without a check, so it relies on LerVendaRv having refused a sale with no rows. A
// null comes out as an empty text.
QString textoRv(const VisaoDados& v, const char* campo) { return v.valor(0, Rv(campo)).toString().trimmed(); }

QString moedaRv(const VisaoDados& v, const char* campo)
{
    const QVariant x = v.valor(0, Rv(campo));
    // A null amount is replaced by zero before formatting, so the payment and total boxes show a
    // figure instead of a blank.
    return formatarNumero(x.isNull() ? QVariant(QStringLiteral("0")) : x, kMoedaRv);
}

}  // namespace

UFuncoesGerais::EmpresaCabecalho LerEmpresaCabecalho(QSqlDatabase db)
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(Rv("parametros_nota"), db);
    UFuncoesGerais::EmpresaCabecalho e;
    e.cnpj = p.Texto(Rv("emitente_cnpj"));
    e.ie = p.Texto(Rv("emitente_ie"));
    e.im = p.Texto(Rv("emitente_im"));
    e.razaoSocial = p.Texto(Rv("emitente_razaosocial"));
    e.logradouro = p.Texto(Rv("emitente_logradouro"));
    e.bairro = p.Texto(Rv("emitente_bairro"));
    e.numero = p.Texto(Rv("emitente_numero"));
    e.cidade = p.Texto(Rv("emitente_cidade"));
    e.uf = p.Texto(Rv("emitente_uf"));
    e.cep = p.Texto(Rv("emitente_cep"));
    e.complemento = p.Texto(Rv("emitente_complemento"));
    e.telefone = p.Texto(Rv("emitente_telefone"));
    e.celular = p.Texto(Rv("emitente_celular"));
    e.email = p.Texto(Rv("emitente_email"));
    return e;
}

// Returns a default-constructed header when the customer does not exist; codigo is set only once a
// row is found. The optional dados receives the document with its label, and is cleared first so
// that a missing customer cannot leave an earlier text in it. It also ends up empty when pessoa is
// neither F nor J, or when the number is null, because the SQL concatenation is then null.
UFuncoesGerais::ClienteCabecalho LerClienteCabecalho(QSqlDatabase db, qint64 codigo, QString* dados)
{
    QSqlQuery cli(db);
    funcoes::Executa(cli,
                     Rv("SELECT codigo, nome, cpf, endereco, numero, bairro, complemento, nome_cidade, nome_estado, cep, "
                        "telefone, celular, email, CAST(CASE pessoa WHEN 'F' THEN 'CPF.: ' || cpf WHEN 'J' THEN 'CNPJ.: ' || "
                        "cnpj END AS VARCHAR(30)) AS dados FROM clientes WHERE codigo = :pCod"),
                     {{Rv(":pCod"), codigo}});
    UFuncoesGerais::ClienteCabecalho cc;
    if (dados) dados->clear();
    if (cli.next()) {
        const auto c = [&](const char* n) { return cli.value(Rv(n)).toString(); };
        cc.codigo = codigo;
        cc.nome = c("nome");
        cc.endereco = c("endereco");
        cc.numero = c("numero");
        cc.bairro = c("bairro");
        cc.complemento = c("complemento");
        cc.cidade = c("nome_cidade");
        cc.estado = c("nome_estado");
        cc.cep = c("cep");
        cc.telefone = c("telefone");
        cc.celular = c("celular");
        cc.email = c("email");
        if (dados) *dados = c("dados").trimmed();
    }
    return cc;
}

// Decides whether the promissory note goes with this copy. The tests run from the sale to the
// setting to the user, so the question is asked only when its answer matters: a cash sale (tipo V)
// or a setting other than S returns false without a prompt. With the setting on and the asking
// flag off, the answer is yes with no prompt. Any tipo other than V counts as credit, a blank one
// included.
bool PromissoriaDaCopia(const Registro& venda, const AjustesImpressao& a, const Pergunta& pergunta)
{
    if (venda.Texto(Rv("tipo")).trimmed().toUpper() == QLatin1String("V")) return false;
    if (a.venda.Texto(Rv("imprimir_promissoria")).trimmed().toUpper() != QLatin1String("S")) return false;
    return !a.venda.Logico(Rv("perguntar_gerar_nota_promissoria")) || pergunta(Rv("Deseja imprimir a nota promissória?"));
}

namespace {

// What the sale's print carries from step to step: the rows read and what the bands show.
struct MontagemRv {
    MontagemRv(QSqlDatabase b, int n, const AjustesImpressao& ajustes, const OpcoesRelatorioVenda& opcoes)
        : db(b), numero(n), a(ajustes), o(opcoes)
    {
    }
    QSqlDatabase db;
    int numero;
    // These two are references, not copies, so the caller's settings and options must outlive the
    // struct. It is a local of MontarRelatorioVenda, and nothing stored in the finished report may
    // point back into it.
    const AjustesImpressao& a;
    const OpcoesRelatorioVenda& o;
    bool prazo = false;
    bool meiaFolha = false;
    QVariant chave;
    std::shared_ptr<VisaoDados> venda, itens, servicos, parcelas, localizacoes;
    // The mechanic flag, the plate and the fleet are filled by ParametrosRv, not by the reading
    // step; CabecalhoRv and VeiculoRv depend on them.
    bool mecanico = false;
    QString placa, frota;
    // The section functions unpack this with structured bindings, which go by position and need
    // one name per member. Adding or reordering a font here means changing each [f8, f9, n9, n11]
    // as well, or the build fails or the fonts are swapped.
    struct {
        Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n11 = Fonte::arial(11, true);
    } fontes;
};

// The sale, its items, services, instalments and the products' locations; false when there is no sale.
bool LerVendaRv(MontagemRv& d)
{
    // Has to come first: it also sets prazo, which selects the instalment query below.
    d.venda = vendaDoRelatorio(d.db, d.numero, &d.prazo);
    if (d.venda->quantidade() == 0) return false;
    const funcoes::Parametros pn{{Rv(":pNum"), d.numero}};
    // The key is taken from the sale's own view, so the caption rows built from it later carry the
    // same value as the master row.
    d.chave = d.venda->valor(0, Rv("numero"));
    d.meiaFolha = d.a.venda.Logico(Rv("imprimir_meia_folha"));

    // The name's length is counted in characters by the server and is what ItensRv uses to choose
    // the row height. The closing pk in the order settles ties, so reprints list the items in the
    // same sequence.
    d.itens = visaoRv(d.db, Rv("SELECT *, CHAR_LENGTH(nome_produto) AS total_nome_produto FROM vendas2 WHERE numero "
                                      "= :pNum ORDER BY pk_orcamentos2, num_item, pk"),
                               pn);
    d.servicos = visaoRv(d.db, Rv("SELECT * FROM vendas6 WHERE numero = :pNum ORDER BY pk"), pn);
    // Both queries return the same columns, so the bands need no second layout; a cash sale has
    // nulls for the situation. The rank follows the order of entry (pk) while the rows follow the
    // due date: if the first entered is due in June and the second in May, the list shows 2 and
    // then 1. On credit the join leaves out an instalment that has no receivable.
    d.parcelas = visaoRv(
        d.db,
        d.prazo ? Rv("SELECT v3.numero, RANK() OVER (ORDER BY v3.pk) AS rank, v3.vencimento, v3.valor, CAST(CASE r.recebido "
                   "WHEN 'S' THEN 'ENTRADA PAGA' END AS VARCHAR(100)) AS entrada_paga, r.recebido FROM vendas3 v3, receber r "
                   "WHERE v3.receber = r.lancamento AND v3.numero = :pNum ORDER BY v3.vencimento, v3.pk")
              : Rv("SELECT numero, RANK() OVER (ORDER BY pk) AS rank, vencimento, valor, CAST(NULL AS VARCHAR(100)) AS "
                   "entrada_paga, CAST(NULL AS VARCHAR(1)) AS recebido FROM vendas3 WHERE numero = :pNum ORDER BY "
                   "vencimento, pk"),
        pn);
    const bool localizar = d.a.venda.Texto(Rv("imprimir_localizacao_produtos")).trimmed().toUpper() == QLatin1String("S");
    // The setting is bound into the WHERE clause, so when it is off the query still yields a view
    // with all its columns but no rows, and the caption disappears with it. The IN test lists a
    // product once even if it was sold on several lines.
    d.localizacoes = visaoRv(d.db,
                                Rv("SELECT CAST(:pNum AS INTEGER) AS numero, codigo, nome, referencia1, referencia2, "
                                   "referencia3, referencia4, localizacao FROM produtos WHERE :pLocalizar AND codigo IN "
                                   "(SELECT codigo_produto FROM vendas2 WHERE numero = :pNumItens) ORDER BY codigo"),
                                {{Rv(":pNum"), d.numero}, {Rv(":pLocalizar"), localizar}, {Rv(":pNumItens"), d.numero}});
    // Replacing the views with empty ones that keep the field names lets the bands be built as
    // usual. Since the promissory notes run over the instalment view too, a half page carries none
    // of them, even when the options ask for them.
    if (d.meiaFolha) {
        // No instalments and no product locations on half a page.
        d.parcelas = std::make_shared<VisaoDados>(d.parcelas->campos());
        d.localizacoes = std::make_shared<VisaoDados>(d.localizacoes->campos());
    }
    return true;
}

// The page's parameters: the customer, the store, the mechanic and vehicle, the sale's header,
// notes and amounts.
void ParametrosRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& venda = d.venda;
    const auto& prazo = d.prazo;
    const auto& numero = d.numero;
    const auto& db = d.db;
    const AjustesImpressao& a = d.a;
    const OpcoesRelatorioVenda& o = d.o;
    // Parameters of the page.
    const qint64 codigoCliente = venda->valor(0, Rv("codigo_cliente")).toLongLong();
    QString dados;
    // Besides the address block, this call fills dados with the labelled document, which is used
    // in the customer's text here and in the signer's text below.
    const UFuncoesGerais::ClienteCabecalho cc = LerClienteCabecalho(db, codigoCliente, &dados);
    // The carriage return separates the identification from the address block inside the memo. The
    // code and name come from the sale, so they show what was recorded there, while document and
    // address are those of the customer's present record.
    const QString cliente = textoRv(*venda, "codigo_cliente") + Rv(" - ") + textoRv(*venda, "nome_cliente") +
                            (dados.isEmpty() ? QString() : Rv(" - ") + dados) + QChar(u'\r') +
                            UFuncoesGerais::MontaInformacoesCliente(cc);
    const UFuncoesGerais::EmpresaCabecalho empresa = LerEmpresaCabecalho(db);
    r->setParametro(Rv("pTipoVenda"), prazo ? Rv("Prazo") : Rv("Vista"));
    r->setParametro(Rv("pInformacoesCliente"), cliente);
    r->setParametro(Rv("pInformacoesEmpresa"),
                    UFuncoesGerais::MontaInformacoesEmpresa(empresa, a.venda.Logico(Rv("omitir_docs"))));
    // A code of 0 is the column's default: no mechanic either.
    const bool mecanico = d.mecanico = venda->valor(0, Rv("codigo_mecanico")).toLongLong() != 0 || !textoRv(*venda, "nome_mecanico").isEmpty();
    // Without a mechanic the label is empty, but the next parameter still holds the " - " between
    // two blanks. CabecalhoRv therefore hides both fields through d.mecanico instead of relying on
    // empty texts.
    r->setParametro(Rv("pMecanico"), mecanico ? Rv("Mecânico: ") : QString());
    r->setParametro(Rv("pCodigoMecanico"), textoRv(*venda, "codigo_mecanico") + Rv(" - ") + textoRv(*venda, "nome_mecanico"));
    const QString placa = textoRv(*venda, "placa"), km = textoRv(*venda, "km"), frota = textoRv(*venda, "frota"),
                  modelo = textoRv(*venda, "modelo");
    // VeiculoRv tests the plate and the fleet separately, which the joined text below would no
    // longer allow.
    d.placa = placa;
    d.frota = frota;
    // Appends only the parts that are filled: plate ABC1D23, km 50000 and fleet 12 give "ABC1D23 -
    // KM 50000 - Frota 12", and an empty model adds nothing.
    QString veiculos = placa;
    if (!km.isEmpty()) veiculos += Rv(" - KM ") + km;
    if (!frota.isEmpty()) veiculos += Rv(" - Frota ") + frota;
    if (!modelo.isEmpty()) veiculos += Rv(" - ") + modelo;
    r->setParametro(Rv("pVeiculos"), veiculos);
    r->setParametro(Rv("pLogo"), o.caminhoLogo);
    r->setParametro(Rv("pInfSistema"), o.infSistema);
    const QDate emissao = venda->valor(0, Rv("emissao")).toDate();
    r->setParametro(Rv("pCabecalhoVenda"), Rv("VENDA Nº ") + QString::number(numero));
    // A null hour converts to an invalid time, whose text is empty, so the line then shows the
    // date alone.
    r->setParametro(Rv("pEmissao"), Rv("Emissão: ") + emissao.toString(Rv("dd/MM/yyyy")) + Rv(" ") +
                                        venda->valor(0, Rv("hora")).toTime().toString(Rv("HH:mm")));
    r->setParametro(Rv("pVendedor"), textoRv(*venda, "codigo_vendedor") + Rv(" - ") + textoRv(*venda, "nome_vendedor"));
    // Serves twice: as the issuer on each promissory note and as the name under the customer's
    // signature line.
    r->setParametro(Rv("pEmitente"), textoRv(*venda, "codigo_cliente") + Rv(" - ") + textoRv(*venda, "nome_cliente") +
                                         (dados.isEmpty() ? QString() : Rv("   ") + dados));
    r->setParametro(Rv("pEmpresaNome"), empresa.razaoSocial.trimmed());
    QStringList obs;
    // Blank notes are skipped, so the filled ones close up; obs1 and obs4 alone come out as two
    // consecutive lines.
    for (const char* c : {"obs1", "obs2", "obs3", "obs4"})
        if (!textoRv(*venda, c).isEmpty()) obs << textoRv(*venda, c);
    r->setParametro(Rv("pObservacoes"), obs.join(QChar(u'\r')));
    // Each column becomes a parameter named p_ plus the column name. TotaisRv composes the same
    // names from its own lists, so a column added there has to be added here too.
    for (const char* c : {"sub_total", "desconto", "total", "dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket",
                          "outros", "credito_compra", "troco"})
        r->setParametro(Rv("p_") + Rv(c), moedaRv(*venda, c));
    const QString outros = textoRv(*venda, "descricao_outros");
    // This text is the caption of the "outros" payment in TotaisRv, which would otherwise stand
    // without one when the sale has no description.
    r->setParametro(Rv("pDescricaoOutros"), outros.isEmpty() ? Rv("Outros") : outros);
}

// The header of the sale.
void CabecalhoRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& [f8, f9, n9, n11] = d.fontes;
    const auto& mecanico = d.mecanico;
    const OpcoesRelatorioVenda& o = d.o;
    // A detail band over the report's main data, the sale's view; the sub-detail bands added later
    // hang on its row through numero.
    Banda& cab = r->adicionarBanda(PapelBanda::Detalhe, Rv("DBVenda"), mm(50));
    double xEmpresa = 0;
    // An image that cannot be decoded is null just like a missing file, so in both cases the logo
    // is left out and the company's text takes the whole width.
    const QImage logo = !o.caminhoLogo.isEmpty() && QFileInfo::exists(o.caminhoLogo) ? QImage(o.caminhoLogo) : QImage();
    if (!logo.isNull()) {
        cab.imagem(Rv("Logo"), QRectF(0, 0, mm(32), mm(18)), logo);
        // With a logo the text starts at 34 mm, 2 mm clear of the 32 mm image, and its width
        // shrinks from 200 to 166 mm.
        xEmpresa = 34;
    }
    cab.memo(Rv("InformacoesEmpresa"), QRectF(mm(xEmpresa), 0, mm(200 - xEmpresa), mm(18)), Rv("Param.pInformacoesEmpresa"),
             f8);
    cab.linha(Rv("LinhaCabecalho"), QPointF(0, mm(19)), QPointF(mm(200), mm(19)));
    cab.campo(Rv("NumeroVenda"), QRectF(0, mm(20), mm(70), mm(6)), Rv("Param.pCabecalhoVenda"), n11);
    cab.campo(Rv("Emissao"), QRectF(mm(70), mm(20.5), mm(70), mm(5)), Rv("Param.pEmissao"), f9, Alinhamento::Centro);
    cab.campo(Rv("TipoVenda"), QRectF(mm(140), mm(20.5), mm(60), mm(5)), Rv("'Venda: ' + Param.pTipoVenda"), n9,
              Alinhamento::Direita);
    cab.campo(Rv("Vendedor"), QRectF(0, mm(26.5), mm(200), mm(5)), Rv("'Vendedor: ' + Param.pVendedor"), f9);
    cab.texto(Rv("LegendaCliente"), QRectF(0, mm(31.5), mm(15), mm(5)), Rv("Cliente:"), n9);
    cab.memo(Rv("InformacoesCliente"), QRectF(mm(15), mm(31.5), mm(185), mm(12.5)), Rv("Param.pInformacoesCliente"), f9);
    // The mechanic's line ends at 49.5 mm, within the 50 mm band. Hiding its two fields does not
    // change the band's height as set here.
    cab.campo(Rv("TextMecanico"), QRectF(0, mm(44.5), mm(20), mm(5)), Rv("Param.pMecanico"), n9).visivel = mecanico;
    cab.campo(Rv("DtCodigoMecanico"), QRectF(mm(20), mm(44.5), mm(180), mm(5)), Rv("Param.pCodigoMecanico"), f9).visivel =
        mecanico;
}

// The vehicle, when the station lists the mechanic's data and the sale names a plate or fleet.
void VeiculoRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& chave = d.chave;
    const auto& [f8, f9, n9, n11] = d.fontes;
    const auto& placa = d.placa;
    const auto& frota = d.frota;
    const AjustesImpressao& a = d.a;
    // The view always has its one row, so it is the visivel condition below that decides whether
    // the vehicle is printed.
    Banda& veiculo = subDetalheRv(*r, Rv("BandInfVeiculos"), mm(6), legendaRv(chave, true));
    veiculo.campo(Rv("Veiculos"), QRectF(0, 0, mm(200), mm(5)), Rv("'Veículo: ' + Param.pVeiculos"), f9);
    // Mileage or model alone do not bring the band up; a plate or a fleet is needed as well as the
    // setting.
    veiculo.visivel = a.os.Texto(Rv("incluir_mecanico")).trimmed().toUpper() == QLatin1String("S") &&
                      (!placa.isEmpty() || !frota.isEmpty());
}

// The items; the band is one line shorter when no name needs a second line.
void ItensRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& itens = d.itens;
    const auto& chave = d.chave;
    const auto& [f8, f9, n9, n11] = d.fontes;
    // The columns meet edge to edge and add up to the 200 mm of the page's content: the last one
    // starts at 172 and is 28 wide.
    const std::vector<ColunaRv> colunasItens{{"Código", "codigo_produto", 0, 20, false, {}},
                                             {"Produto", "nome_produto", 20, 95, false, {}},
                                             {"UN", "un", 115, 10, false, {}},
                                             {"Qtd", "qtd", 125, 20, true, kMoedaRv},
                                             {"Valor Un.", "valor_un", 145, 27, true, kMoedaRv},
                                             {"Total", "valor_total", 172, 28, true, kMoedaRv}};
    legendasRv(subDetalheRv(*r, Rv("CabProdutos"), mm(11), legendaRv(chave, itens->quantidade() > 0)), Rv("Produtos"),
               colunasItens, n9);
    bool nomeLongo = false;
    // One name over 52 characters is enough, so the loop stops there. The height applies to the
    // whole list: a single name of 53 characters makes all rows 9 mm high, while 52 keeps them at
    // 4.5 mm.
    for (int i = 0; i < itens->quantidade() && !nomeLongo; ++i)
        nomeLongo = itens->valor(i, Rv("total_nome_produto")).toInt() > 52;
    const double alturaItem = nomeLongo ? 9 : 4.5;
    Banda& produtos = subDetalheRv(*r, Rv("DBProdutos"), mm(alturaItem), itens);
    produtos.retangulo(Rv("RectProdutos"), QRectF(0, 0, mm(200), mm(alturaItem)), 0.5);
    for (const ColunaRv& c : colunasItens) {
        // The name alone is a memo, which can wrap onto the second line of a 9 mm row. The other
        // columns stay fields of 4 mm at the top of the row, beside the name's first line.
        if (QLatin1String(c.campo) == QLatin1String("nome_produto")) {
            produtos.memo(Rv("DtNomeProduto"), QRectF(mm(c.x + 1), mm(0.5), mm(c.largura - 2), mm(alturaItem - 1)),
                          Rv(c.campo), f8);
            continue;
        }
        produtos.campo(Rv("Dt_") + Rv(c.campo), QRectF(mm(c.x + 1), mm(0.5), mm(c.largura - 2), mm(4)), Rv(c.campo), f8,
                       c.numero ? Alinhamento::Direita : Alinhamento::Esquerda, c.mascara);
    }
    int nLinha = 0;
    // These are the left edges of the columns after the first, repeated from colunasItens. A
    // column that is moved or resized there needs its line moved here, or the rule cuts through
    // the text.
    for (double x : {20.0, 115.0, 125.0, 145.0, 172.0})
        produtos.linha(Rv("Line%1Produtos").arg(++nLinha), QPointF(mm(x), 0), QPointF(mm(x), mm(alturaItem)), 0.5);
    produtos.linha(Rv("Line6Produtos"), QPointF(0, mm(alturaItem)), QPointF(mm(200), mm(alturaItem)), 0.5);
}

// The services.
void ServicosRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& servicos = d.servicos;
    const auto& chave = d.chave;
    const auto& [f8, f9, n9, n11] = d.fontes;
    // Quantity, value and total stand at the same positions as in the list of items, so the
    // figures of both lists line up down the page. The name's column takes the room that the unit
    // has there.
    const std::vector<ColunaRv> colunasServicos{{"Código", "codigo_servico", 0, 20, false, {}},
                                                {"Serviço", "servico", 20, 105, false, {}},
                                                {"Qtd", "qtd", 125, 20, true, kMoedaRv},
                                                {"Valor", "valor", 145, 27, true, kMoedaRv},
                                                {"Total", "valor_total", 172, 28, true, kMoedaRv}};
    legendasRv(subDetalheRv(*r, Rv("CabServicos"), mm(12), legendaRv(chave, servicos->quantidade() > 0)), Rv("Serviços"),
               colunasServicos, n9);
    // Services have a fixed row height: there is no test of the name's length as there is for the
    // items.
    linhaRv(subDetalheRv(*r, Rv("DBServicos"), mm(4.5), servicos), colunasServicos, f8, 4.5);
}

// The instalments and, for a sale on credit, the promissory note of each one not yet received.
void ParcelasRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& parcelas = d.parcelas;
    const auto& chave = d.chave;
    const auto& prazo = d.prazo;
    const auto& [f8, f9, n9, n11] = d.fontes;
    const OpcoesRelatorioVenda& o = d.o;
    // The date mask here belongs to the report's formatter, which writes the month as mm, whereas
    // the Qt call in ParametrosRv uses MM; the two patterns should not be swapped.
    const std::vector<ColunaRv> colunasParcelas{{"Parcela", "rank", 0, 20, false, {}},
                                                {"Vencimento", "vencimento", 20, 30, false, Rv("dd/mm/yyyy")},
                                                {"Valor", "valor", 50, 30, true, kMoedaRv},
                                                {"Situação", "entrada_paga", 85, 60, false, {}}};
    legendasRv(subDetalheRv(*r, Rv("CabParcelas"), mm(12), legendaRv(chave, parcelas->quantidade() > 0)), Rv("Parcelas"),
               colunasParcelas, n9);
    linhaRv(subDetalheRv(*r, Rv("DBParcelas"), mm(4.5), parcelas), colunasParcelas, f8, 4.5);
    // A second band over the same view as the list, so that number, due date and value on a note
    // agree with the instalment's row above.
    Banda& promissoria = subDetalheRv(*r, Rv("DBNotaPromissoria"), mm(40), parcelas);
    // The kind of sale is tested again although PromissoriaDaCopia already did so, because a
    // caller of MontarRelatorioVenda can fill in the options itself.
    promissoria.visivel = prazo && o.promissoria;
    // Returning false skips the note of an instalment already received. With three instalments
    // numbered by due date and the first one paid on entry, two notes come out, Nº 2 and Nº 3: the
    // rank is not recounted. The lambda captures nothing, which matters because it runs while the
    // report is being output, after the MontagemRv is gone.
    promissoria.antesImprimir = [](ContextoBanda& c) {
        return c.campo(Rv("recebido")).toString().trimmed().toUpper() != QLatin1String("S");
    };
    promissoria.retangulo(Rv("CaixaPromissoria"), QRectF(0, mm(2), mm(200), mm(36)), 1);
    promissoria.texto(Rv("TituloPromissoria"), QRectF(mm(2), mm(3), mm(80), mm(6)), Rv("NOTA PROMISSÓRIA"), n11);
    // Texts given to campo are expressions evaluated for the current row, hence the inner quotes
    // around the literal; rank is a column of the instalment view.
    promissoria.campo(Rv("NumeroPromissoria"), QRectF(mm(82), mm(3.5), mm(30), mm(5)), Rv("'Nº ' + rank"), n9);
    promissoria.texto(Rv("LegendaVencimento"), QRectF(mm(112), mm(3.5), mm(25), mm(5)), Rv("Vencimento:"), n9);
    promissoria.campo(Rv("VencimentoPromissoria"), QRectF(mm(137), mm(3.5), mm(25), mm(5)), Rv("vencimento"), n9,
                      Alinhamento::Esquerda, Rv("dd/mm/yyyy"));
    promissoria.texto(Rv("LegendaValor"), QRectF(mm(160), mm(3.5), mm(12), mm(5)), Rv("R$"), n9, Alinhamento::Direita);
    promissoria.campo(Rv("ValorPromissoria"), QRectF(mm(172), mm(3.5), mm(26), mm(5)), Rv("valor"), n9,
                      Alinhamento::Direita, kMoedaRv);
    promissoria.memo(Rv("TextoPromissoria"), QRectF(mm(2), mm(11), mm(196), mm(10)),
                     Rv("'No vencimento acima pagarei por esta única via de NOTA PROMISSÓRIA a ' + Param.pEmpresaNome + "
                        "' ou à sua ordem a quantia indicada, em moeda corrente.'"),
                     f9);
    promissoria.campo(Rv("EmitentePromissoria"), QRectF(mm(2), mm(22), mm(196), mm(5)), Rv("'Emitente: ' + Param.pEmitente"),
                      f9);
    promissoria.linha(Rv("LinhaAssinaturaPromissoria"), QPointF(mm(110), mm(33)), QPointF(mm(196), mm(33)), 0.5);
    promissoria.texto(Rv("AssinaturaPromissoria"), QRectF(mm(110), mm(33.5), mm(86), mm(4)), Rv("Assinatura do emitente"), f8,
                      Alinhamento::Centro);
}

// The products' locations and references.
void LocalizacaoRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& localizacoes = d.localizacoes;
    const auto& chave = d.chave;
    const auto& [f8, f9, n9, n11] = d.fontes;
    // This list has no numero column to show, but the view carries one all the same for the link
    // to the sale.
    const std::vector<ColunaRv> colunasLocal{{"Código", "codigo", 0, 20, false, {}},
                                             {"Produto", "nome", 20, 60, false, {}},
                                             {"Referência 1", "referencia1", 80, 20, false, {}},
                                             {"Referência 2", "referencia2", 100, 20, false, {}},
                                             {"Referência 3", "referencia3", 120, 20, false, {}},
                                             {"Referência 4", "referencia4", 140, 20, false, {}},
                                             {"Localização", "localizacao", 160, 40, false, {}}};
    // The count is zero when the setting is off and also on half a page, so the title, captions
    // and rows all vanish together.
    legendasRv(subDetalheRv(*r, Rv("CabLocalizacao"), mm(12), legendaRv(chave, localizacoes->quantidade() > 0)),
               Rv("Localização dos produtos"), colunasLocal, n9);
    linhaRv(subDetalheRv(*r, Rv("DBLocalizacao"), mm(4.5), localizacoes), colunasLocal, f8, 4.5);
}

// Totals, payment and notes, and the customer's signature.
void TotaisRv(MontagemRv& d, Relatorio& rel)
{
    Relatorio* r = &rel;
    const auto& [f8, f9, n9, n11] = d.fontes;
    const AjustesImpressao& a = d.a;
    Banda& totais = r->adicionarBanda(PapelBanda::Resumo, Rv("DBTotais"), mm(32));
    totais.retangulo(Rv("CaixaTotais"), QRectF(0, mm(2), mm(200), mm(28)), 1);
    // The order here is the order on paper, four to a column. The empty caption marks the "outros"
    // entry, whose label comes from the sale through a parameter.
    const std::vector<std::pair<QString, const char*>> pagamentos{
        {Rv("Dinheiro"), "dinheiro"}, {Rv("Cheque"), "cheque_bom"}, {Rv("Cheque Pré"), "cheque_pre"}, {Rv("Cartão"), "cartao"},
        {Rv("Ticket"), "ticket"},     {QString(), "outros"},        {Rv("Crédito"), "credito_compra"}, {Rv("Troco"), "troco"}};
    for (size_t i = 0; i < pagamentos.size(); ++i) {
        // Integer division picks the column and the remainder picks the row. Entry 5 ("outros")
        // gives column 1 and row 1, so x = 62 and y = 8 mm. A ninth entry would open a column at
        // 122 mm and run into the sums at 130 mm.
        const double x = 2 + 60 * double(i / 4), y = 3 + 5 * double(i % 4);
        const QString campo = Rv(pagamentos[i].second);
        // Both branches produce an expression, not a plain text: a fixed caption is wrapped in
        // quotes, as in 'Dinheiro:', and the other one joins the parameter with a colon.
        const QString legenda = pagamentos[i].first.isEmpty() ? Rv("Param.pDescricaoOutros + ':'")
                                                              : Rv("'") + pagamentos[i].first + Rv(":'");
        totais.campo(Rv("Leg_") + campo, QRectF(mm(x), mm(y), mm(30), mm(5)), legenda, f9);
        totais.campo(Rv("Val_") + campo, QRectF(mm(x + 30), mm(y), mm(25), mm(5)), Rv("Param.p_") + campo, f9,
                     Alinhamento::Direita);
    }
    const std::vector<std::pair<QString, const char*>> somas{
        {Rv("Sub-Total:"), "sub_total"}, {Rv("Desconto:"), "desconto"}, {Rv("Total:"), "total"}};
    for (size_t i = 0; i < somas.size(); ++i) {
        const QString campo = Rv(somas[i].second);
        // Index 2 is the grand total, the only sum set in the larger font; reordering the list
        // would move the emphasis to another line.
        const Fonte& f = i == 2 ? n11 : n9;
        totais.texto(Rv("Leg_") + campo, QRectF(mm(130), mm(3 + 6 * double(i)), mm(35), mm(6)), somas[i].first, f);
        totais.campo(Rv("Val_") + campo, QRectF(mm(165), mm(3 + 6 * double(i)), mm(33), mm(6)), Rv("Param.p_") + campo, f,
                     Alinhamento::Direita);
    }
    // Starts just below the last row of payments, which ends at 23 mm, and stops at 29.5 mm,
    // inside the box that closes at 30 mm.
    totais.memo(Rv("Observacoes"), QRectF(mm(2), mm(23.5), mm(196), mm(6)), Rv("Param.pObservacoes"), f8);

    // The signature has a band of its own so that the setting can hide it without touching the
    // totals.
    Banda& assinatura = r->adicionarBanda(PapelBanda::Resumo, Rv("DBAssinatura"), mm(18));
    assinatura.visivel = a.venda.Logico(Rv("habilita_assinatura_impressao_venda"));
    assinatura.linha(Rv("LinhaAssinatura"), QPointF(mm(50), mm(12)), QPointF(mm(150), mm(12)), 0.5);
    assinatura.campo(Rv("AssinaturaCliente"), QRectF(mm(50), mm(12.5), mm(100), mm(5)), Rv("Param.pEmitente"), f8,
                     Alinhamento::Centro);
}

// The system's line and the page number.
void RodapeRv(Relatorio& rel)
{
    // Needs only the report: its texts come from a parameter and from the report's own page
    // counters, not from the rows read.
    Relatorio* r = &rel;
    Banda& rodape = r->adicionarBanda(PapelBanda::RodapePagina, Rv("Rodape"), mm(5));
    rodape.campo(Rv("InfSistema"), QRectF(0, mm(0.5), mm(160), mm(4)), Rv("Param.pInfSistema"), Fonte::arial(7));
    rodape.campo(Rv("Pagina"), QRectF(mm(160), mm(0.5), mm(40), mm(4)),
                 Rv("'Página ' + Report.CurrentPage + ' de ' + Report.TotalPages"), Fonte::arial(7), Alinhamento::Direita);
}

}  // namespace

// Assembles the sale's report without printing it; the caller owns the result, which is null when
// the sale does not exist. The views are held by shared pointers, so the bands keep their data
// after the local MontagemRv is destroyed.
std::unique_ptr<Relatorio> MontarRelatorioVenda(QSqlDatabase db, int numero, const AjustesImpressao& a,
                                                const OpcoesRelatorioVenda& o)
{
    MontagemRv d{db, numero, a, o};
    if (!LerVendaRv(d)) return nullptr;
    auto r = std::make_unique<Relatorio>();
    r->titulo = Rv("Venda ") + QString::number(numero);
    // Half of an A4 sheet cut across its height: 297 / 2 = 148.5 mm, with the full width of 210
    // mm.
    r->papel = d.meiaFolha ? Papel::personalizado(210, 148.5) : Papel::a4();
    r->setDados(d.venda);
    // Must run before the sections: it sets the mechanic flag, plate and fleet that the next two
    // calls test. From there on the calls follow the page from the header down to the footer.
    ParametrosRv(d, *r);
    CabecalhoRv(d, *r);
    VeiculoRv(d, *r);
    ItensRv(d, *r);
    ServicosRv(d, *r);
    ParcelasRv(d, *r);
    LocalizacaoRv(d, *r);
    TotaisRv(d, *r);
    RodapeRv(*r);
    return r;
}

void ImprimirRelatorioVenda(QSqlDatabase db, int numero, const AjustesImpressao& a, bool previa, const Pergunta& pergunta,
                            const QString& caminhoLogo)
{
    // The type is read ahead of the report because the promissory question has to be settled
    // before the options are passed on.
    const Registro venda = Registro::Primeiro(db, Rv("SELECT tipo FROM vendas1 WHERE numero = $1::integer"),
                                              {QString::number(numero)});
    OpcoesRelatorioVenda o;
    o.promissoria = PromissoriaDaCopia(venda, a, pergunta);
    o.caminhoLogo = caminhoLogo;
    o.infSistema = Rv("QVR ") + funcoes::GetBuildInfo();
    auto r = MontarRelatorioVenda(db, numero, a, o);
    // A number without a sale ends quietly here, with neither output nor an exception.
    if (!r) return;
    ConfiguracaoSaida cfg;
    cfg.mostraPreview = previa;
    // The printer dialog is offered only for direct printing and only when the setting asks for
    // it; a preview never opens it first.
    cfg.mostraSetup = !previa && a.venda.Logico(Rv("seleciona_impressora_venda"));
    cfg.mostraStatus = false;
    cfg.tituloPreview = r->titulo;
    const ResultadoSaida s = executar(*r, cfg);
    // The output step reports failure as a text in its result, so it is turned into an exception
    // here for the caller to notice.
    if (!s.erro.isEmpty()) throw Exception(s.erro);
}

// Fills the station's temporary table with the lines of the label. The table lives in the database
// session, so MontarEtiquetaVenda has to use the same connection, and each call replaces the
// contents left by the previous label.
void PrepararTabelaEtiqueta(QSqlDatabase db, int estacao, int numero)
{
    const QString t = Rv("tmp_") + QString::number(estacao);
    // The pg_temp prefix confines the drop to this session's temporary tables; an ordinary table
    // of the same name is left alone. IF EXISTS covers the first label of a session.
    funcoes::ExecuteSQL(Rv("DROP TABLE IF EXISTS pg_temp.") + t, {}, db);
    // The serial pk records the order of insertion, which the label later sorts by. Quantities are
    // held to two decimals, so a third one is rounded away on insertion.
    funcoes::ExecuteSQL(Rv("CREATE TEMPORARY TABLE ") + t +
                            Rv(" (pk SERIAL, codigo BIGINT, nome VARCHAR(60), qtd NUMERIC(14,2), valor NUMERIC(14,2))"),
                        {}, db);
    // Names are cut to 60 characters to fit the column, as PostgreSQL rejects a longer text
    // instead of shortening it. The value stored is the line's total, not the unit price.
    funcoes::ExecuteSQL(Rv("INSERT INTO pg_temp.") + t +
                            Rv(" (codigo, nome, qtd, valor) SELECT codigo_produto, LEFT(nome_produto, 60), qtd, valor_total "
                               "FROM vendas2 WHERE numero = :pNum ORDER BY pk_orcamentos2, num_item, pk"),
                        {{Rv(":pNum"), numero}}, db);
    // Inserted after the products, so the services get higher pk values and come last on the
    // label.
    funcoes::ExecuteSQL(Rv("INSERT INTO pg_temp.") + t +
                            Rv(" (codigo, nome, qtd, valor) SELECT codigo_servico, LEFT(servico, 60), qtd, valor_total FROM "
                               "vendas6 WHERE numero = :pNum ORDER BY pk"),
                        {{Rv(":pNum"), numero}}, db);
}

// Builds the label from the sale, its customer and the lines left by PrepararTabelaEtiqueta, which
// must have run for the same station and sale. The moment printed is passed in, so the result does
// not depend on a clock read here. Returns null when the sale does not exist.
std::unique_ptr<Relatorio> MontarEtiquetaVenda(QSqlDatabase db, int estacao, int numero, const QDateTime& agora)
{
    const Registro venda = Registro::Primeiro(
        db, Rv("SELECT numero_protocolo, total, codigo_cliente FROM vendas1 WHERE numero = $1::integer"),
        {QString::number(numero)});
    if (!venda.Existe()) return nullptr;
    // A customer that is not found gives an empty row, whose texts are blank, so the label is
    // still built with its lines and total.
    const Registro cliente = Registro::Primeiro(
        db, Rv("SELECT codigo, nome, endereco, telefone, nome_cidade, bairro FROM clientes WHERE codigo = $1::integer"),
        {QString::number(venda.Inteiro(Rv("codigo_cliente")))});
    const auto emitente = UFuncoesCaixa::LinhaParametros::Ler(Rv("parametros_nota"), db);
    auto r = std::make_unique<Relatorio>();
    r->titulo = Rv("Etiqueta da venda ") + QString::number(numero);
    r->papel = Papel::personalizado(100, 150);
    // Margins of 3 mm leave 94 mm of the 100 mm width, which is the measure the bands below are
    // laid out to.
    r->papel.margens(3, 3, 3, 3);
    r->setDados(visaoRv(db, Rv("SELECT * FROM pg_temp.tmp_") + QString::number(estacao) + Rv(" ORDER BY pk"), {}));
    // The protocol's 13 digits as EAN-13 (its last digit is the check digit it already carries).
    const QString protocolo = venda.Texto(Rv("numero_protocolo")).trimmed();
    // The same digits under two names: one feeds the bars and the other the readable text beside
    // them.
    r->setParametro(Rv("pCodigoBarra1"), protocolo);
    r->setParametro(Rv("pCodigoBarra2"), protocolo);
    r->setParametro(Rv("pTOTAL"), formatarNumero(venda.Moeda(Rv("total")), kMoedaRv));
    r->setParametro(Rv("PCliente"), cliente.Texto(Rv("nome")));
    r->setParametro(Rv("PCodigo"), cliente.Texto(Rv("codigo")));
    r->setParametro(Rv("PTelefone"), cliente.Texto(Rv("telefone")));
    r->setParametro(Rv("PEndereco"), cliente.Texto(Rv("endereco")));
    r->setParametro(Rv("PBairro"), cliente.Texto(Rv("bairro")));
    r->setParametro(Rv("PCidade"), cliente.Texto(Rv("nome_cidade")));
    r->setParametro(Rv("PHoraEntrada"), agora.time().toString(Rv("HH:mm:ss")));
    r->setParametro(Rv("PTelEmp"), Rv("Fone: ") + emitente.Texto(Rv("emitente_telefone")));
    // Day and month are padded to two digits, so 5 March prints as 05/03; the year goes in
    // unpadded.
    r->setParametro(Rv("PDia"), QString::number(agora.date().day()).rightJustified(2, u'0'));
    r->setParametro(Rv("PMes"), QString::number(agora.date().month()).rightJustified(2, u'0'));
    r->setParametro(Rv("PAno"), QString::number(agora.date().year()));

    const Fonte f8 = Fonte::arial(8), n9 = Fonte::arial(9, true), n12 = Fonte::arial(12, true);
    Banda& cab = r->adicionarBanda(PapelBanda::Titulo, Rv("Cabecalho"), mm(40));
    cab.campo(Rv("Cliente"), QRectF(0, 0, mm(94), mm(6)), Rv("Param.PCodigo + ' - ' + Param.PCliente"), n12);
    cab.campo(Rv("Endereco"), QRectF(0, mm(6.5), mm(94), mm(4.5)), Rv("Param.PEndereco"), f8);
    cab.campo(Rv("BairroCidade"), QRectF(0, mm(11), mm(94), mm(4.5)), Rv("Param.PBairro + ' - ' + Param.PCidade"), f8);
    cab.campo(Rv("Telefone"), QRectF(0, mm(15.5), mm(94), mm(4.5)), Rv("'Telefone: ' + Param.PTelefone"), f8);
    cab.campo(Rv("Data"), QRectF(0, mm(20.5), mm(60), mm(4.5)),
              Rv("Param.PDia + '/' + Param.PMes + '/' + Param.PAno + '  ' + Param.PHoraEntrada"), f8);
    cab.campo(Rv("TelEmp"), QRectF(mm(50), mm(20.5), mm(44), mm(4.5)), Rv("Param.PTelEmp"), f8, Alinhamento::Direita);
    // An EAN-13 needs exactly 13 digits, so a blank or shorter protocol gets no bars. The readable
    // text is added either way.
    if (protocolo.size() == 13)
        cab.codigoBarras(Rv("CodigoBarra1"), QRectF(mm(2), mm(26), mm(60), mm(13)), TipoCodigoBarras::Ean13,
                         Rv("Param.pCodigoBarra1"));
    cab.campo(Rv("Protocolo"), QRectF(mm(64), mm(30), mm(30), mm(5)), Rv("Param.pCodigoBarra2"), f8, Alinhamento::Direita);
    // The captions and the rows below share the same three widths, 60, 14 and 20 mm, which
    // together fill the 94 mm; change them in both bands.
    Banda& legenda = r->adicionarBanda(PapelBanda::CabecalhoColunas, Rv("Colunas"), mm(5));
    legenda.texto(Rv("LegNome"), QRectF(0, 0, mm(60), mm(4.5)), Rv("Item"), n9);
    legenda.texto(Rv("LegQtd"), QRectF(mm(60), 0, mm(14), mm(4.5)), Rv("Qtd"), n9, Alinhamento::Direita);
    legenda.texto(Rv("LegValor"), QRectF(mm(74), 0, mm(20), mm(4.5)), Rv("Valor"), n9, Alinhamento::Direita);
    // Repeats for each row of the temporary table, in pk order. The names nome, qtd and valor are
    // that table's columns, not those of the sale's tables.
    Banda& linhas = r->adicionarBanda(PapelBanda::Detalhe, Rv("Itens"), mm(4.5));
    linhas.campo(Rv("Nome"), QRectF(0, 0, mm(60), mm(4.5)), Rv("nome"), f8);
    linhas.campo(Rv("Qtd"), QRectF(mm(60), 0, mm(14), mm(4.5)), Rv("qtd"), f8, Alinhamento::Direita, kMoedaRv);
    linhas.campo(Rv("Valor"), QRectF(mm(74), 0, mm(20), mm(4.5)), Rv("valor"), f8, Alinhamento::Direita, kMoedaRv);
    Banda& total = r->adicionarBanda(PapelBanda::Resumo, Rv("Total"), mm(8));
    total.campo(Rv("Total"), QRectF(0, mm(1), mm(94), mm(6)), Rv("'Total R$ ' + Param.pTOTAL"), n12, Alinhamento::Direita);
    return r;
}

void ImprimirEtiquetaVenda(QSqlDatabase db, int estacao, int numero, const QString& impressora)
{
    // The table has to be refilled before the report is built, since it may not exist yet or may
    // still hold the previous sale's lines.
    PrepararTabelaEtiqueta(db, estacao, numero);
    // The time comes from the business clock, not straight from the computer's.
    auto r = MontarEtiquetaVenda(db, estacao, numero, UFuncoesCaixa::RelogioNegocio::Agora());
    if (!r) return;
    ConfiguracaoSaida cfg;
    // With preview, dialog and status all off, the label goes to the given printer without
    // stopping for the user.
    cfg.mostraPreview = false;
    cfg.mostraSetup = false;
    cfg.mostraStatus = false;
    cfg.trabalho.impressora = impressora.trimmed();
    cfg.trabalho.titulo = r->titulo;
    const ResultadoSaida s = executar(*r, cfg);
    // As with the sale's report, an error text from the output step becomes an exception instead
    // of being lost.
    if (!s.erro.isEmpty()) throw Exception(s.erro);
}

}  // namespace UFuncoesVendas
