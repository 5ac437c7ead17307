/*
 * Builds the printed service order as a banded report, either the full page or a short form with
 * the same block twice, and runs it. Both builders read the order, its services and the settings,
 * fill the report's parameters and add the bands in print order. Bands below the header are tied
 * to it by numero, and linhaUnica gives a one-row view to those that only carry fixed text.
 * Sections the settings can turn off are added all the same and hidden at the end by name through
 * esconder, so the item names are part of the logic.
 */
#include "orders/service/relatorio_os.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/comprovante.h"
#include "orders/comum/imagens_loja.h"
#include "orders/comum/pagina.h"
#include "orders/service/tabelas_os.h"
#include "platform/exception.h"
#include "platform/report/saida.h"
#include "sales/print/relatorio_venda.h"
#include "shell/informacoes_cabecalho.h"

namespace orders::servico {

namespace {

using namespace report;
using namespace orders::pagina;

// Adds a band that repeats for each row of `dados` whose numero equals the header's. The view must
// have a numero column, which is why the vehicle query selects it and linhaUnica puts it first.
// The band holds a share of the view, so the data outlives the builder that read it.
Banda& faixa(Relatorio& r, const QString& nome, double alturaMm, std::shared_ptr<VisaoDados> dados)
{
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(alturaMm));
    b.dados = std::move(dados);
    b.campoMestre = QStringLiteral("numero");
    b.campoDetalhe = QStringLiteral("numero");
    return b;
}

// One table column, used for both its caption and its data item so that the two stay lined up.
// Positions are in millimetres; `numero` picks right alignment and the kValor format, and `campo`
// is the column's name in the band's view.
struct Coluna {
    const char* legenda;
    const char* nomeLegenda;
    const char* nomeDado;
    const char* campo;
    double x, largura;
    bool numero;
};

void colunas(Banda& cab, Banda& linhas, const std::vector<Coluna>& cs, double altura, const char* prefixoLinha)
{
    const Fonte n8 = Fonte::arial(8, true), f8 = Fonte::arial(8);
    int k = 0;
    for (const Coluna& c : cs) {
        cab.texto(U(c.nomeLegenda), QRectF(mm(c.x + 0.5), mm(5.5), mm(c.largura - 1), mm(4)), U(c.legenda), n8,
                  c.numero ? Alinhamento::Direita : Alinhamento::Esquerda);
        linhas.campo(U(c.nomeDado), QRectF(mm(c.x + 0.5), mm(0.25), mm(c.largura - 1), mm(altura - 0.5)), U(c.campo), f8,
                     c.numero ? Alinhamento::Direita : Alinhamento::Esquerda, c.numero ? kValor : QString());
        // A rule goes at the left edge of each column except one at 0; a null prefix draws none.
        // The six product columns of the full page give Line1Produtos to Line5Produtos.
        if (c.x > 0 && prefixoLinha)
            linhas.linha(QStringLiteral("Line%1%2").arg(++k).arg(U(prefixoLinha)), QPointF(mm(c.x), 0),
                         QPointF(mm(c.x), mm(altura)), 0.5);
    }
}

// Switches off the bands and items whose name, with Page1. in front, is in the list. It only sees
// what is already in the report, so it has to run after the last band is added, and a name that
// matches nothing is passed over silently.
void esconder(Relatorio& r, const QStringList& nomes)
{
    for (const auto& b : r.bandas()) {
        if (nomes.contains(QStringLiteral("Page1.") + b->nome)) b->visivel = false;
        for (Item& i : b->itens())
            if (nomes.contains(QStringLiteral("Page1.") + i.nome)) i.visivel = false;
    }
}

// One row carrying the key and the given values.
std::shared_ptr<VisaoDados> linhaUnica(const QVariant& chave, const QStringList& campos = {}, QVector<QVariant> valores = {})
{
    auto v = std::make_shared<VisaoDados>(QStringList{QStringLiteral("numero")} + campos);
    // The key goes in front to match numero, the first column named above; the values must follow
    // in the order of `campos`.
    valores.prepend(chave);
    v->adicionar(std::move(valores));
    return v;
}

// The order's page as its prints start it: its title, A4, the header rows, the store's watermark,
// logo and report footer.
std::unique_ptr<Relatorio> paginaDaOs(int numero, const Documento& doc, const UFuncoesCaixa::LinhaParametros& nota,
                                      const ImagensLoja& imagens)
{
    auto r = std::make_unique<Relatorio>();
    r->titulo = U("Ordem de Serviço ") + QString::number(numero);
    r->papel = Papel::a4();
    // The header view becomes the report's master row: plain field names such as emissao read from
    // it, and the bands made by `faixa` match their numero against it.
    r->setDados(doc.cabecalho);
    r->setParametro(QStringLiteral("pImagemMarcadagua"), imagens.marcaDagua);
    r->setParametro(QStringLiteral("pRodape"), nota.Texto(QStringLiteral("rodape_relatorio")).trimmed());
    r->setParametro(QStringLiteral("pLogo"), imagens.logo);
    return r;
}

}  // namespace

// Builds the full page, or passes on to MontarResumoOs before reading anything. Returns null when
// the order's document comes back without its items. The sections are created whatever the
// settings say, and the list `fora` at the end hides the ones that do not apply.
std::unique_ptr<Relatorio> MontarRelatorioOs(QSqlDatabase db, int estacao, int numero, bool resumida)
{
    if (resumida) return MontarResumoOs(db, estacao, numero);
    const Documento doc = LerDocumento(db, QStringLiteral("os"), numero);
    if (!doc.itens) return nullptr;
    const ConfigOs cfg = ConfigOs::Ler(db, estacao);
    const auto servicos = Visao(db, QStringLiteral("SELECT * FROM os3 WHERE numero = :pNum ORDER BY pk"), numero);
    // The vehicle as the order took it in (plate, km, model and fleet typed on it), the registry
    // adding the rest; a vehicle typed on the order and never registered prints all the same.
    const auto veiculos = Visao(db,
                                QStringLiteral("SELECT v.codigo, COALESCE(NULLIF(TRIM(o1.placa_veiculo), ''), v.placa) AS placa, "
                                               "COALESCE(o1.km, v.km) AS km, v.marca, "
                                               "COALESCE(NULLIF(TRIM(o1.modelo), ''), v.modelo) AS modelo, "
                                               "COALESCE(NULLIF(TRIM(o1.frota), ''), v.frota) AS frota, v.renavam, v.chassi, "
                                               "v.combustivel, o1.numero FROM os1 o1 LEFT JOIN veiculos v ON CASE WHEN "
                                               "COALESCE(o1.codigo_veiculo, 0) > 0 THEN v.codigo = o1.codigo_veiculo "
                                               "ELSE v.placa = o1.placa_veiculo END WHERE o1.numero = :pNum AND (v.codigo IS "
                                               "NOT NULL OR NULLIF(TRIM(o1.placa_veiculo), '') IS NOT NULL OR "
                                               "NULLIF(TRIM(o1.frota), '') IS NOT NULL) LIMIT 1"),
                                numero);
    const VisaoDados& h = *doc.cabecalho;
    const QVariant chave = h.valor(0, QStringLiteral("numero"));
    // a NULL column is empty text (a null number would read as "0": an order without a technician
    // would print "Mecânico:" with an empty value)
    const auto texto = [&](const char* c) {
        const QVariant v = h.valor(0, U(c));
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    const ImagensLoja imagens = LerImagensLoja();

    auto r = paginaDaOs(numero, doc, nota, imagens);
    r->setParametro(QStringLiteral("pNomeFantasia"), nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed());
    QString dados;
    const auto cliente = UFuncoesVendas::LerClienteCabecalho(db, h.valor(0, QStringLiteral("codigo_cliente")).toLongLong(), &dados);
    // The carriage return closes the line with the code and name; the rest of the customer's
    // details starts on the next one.
    r->setParametro(QStringLiteral("pInformacoesCliente"),
                    texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente") +
                        (dados.isEmpty() ? QString() : QStringLiteral(" - ") + dados) + QChar(u'\r') +
                        UFuncoesGerais::MontaInformacoesCliente(cliente));
    r->setParametro(QStringLiteral("pInformacoesEmpresa"),
                    UFuncoesGerais::MontaInformacoesEmpresa(UFuncoesVendas::LerEmpresaCabecalho(db), false));
    // Either the code or the name is enough to count as having a technician; only with both empty
    // do the label and its field go, through `fora` below.
    const bool semMecanico = texto("codigo_mecanico").isEmpty() && texto("nome_mecanico").isEmpty();
    r->setParametro(QStringLiteral("pMecanico"),
                    semMecanico ? QString() : cfg.incluirEletricista ? QStringLiteral("Eletricista: ") : U("Mecânico: "));
    // Only V, in either case, prints as a visit; an empty or other value reads as Balcão.
    r->setParametro(QStringLiteral("pTipoAtendimento"),
                    texto("tipo_atendimento").toUpper() == QLatin1String("V") ? U("Visita Técnica") : U("Balcão"));
    // value(i) gives empty text past the end of the list, so fewer than six messages leave blank
    // parameters instead of failing.
    for (int i = 0; i < 6; ++i) r->setParametro(QStringLiteral("pmsg%1").arg(i + 1), cfg.mensagens.value(i));

    const Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n12 = Fonte::arial(12, true);
    Banda& topo = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("DBCabecalho"), mm(60));
    const QImage logo = Imagem(imagens.logo);
    if (!logo.isNull()) topo.imagem(QStringLiteral("Logo"), QRectF(0, 0, mm(35), mm(22)), logo);
    const QImage marca = Imagem(imagens.marcaDagua);
    // Drawn at z -1, behind the band's other items, since it covers 50 to 150 mm of the same area
    // as the text.
    if (!marca.isNull()) topo.imagem(QStringLiteral("ImagemMarcadagua"), QRectF(mm(50), 0, mm(100), mm(58)), marca).z = -1;
    topo.campo(QStringLiteral("NomeFantasia"), QRectF(mm(37), 0, mm(163), mm(6)), QStringLiteral("Param.pNomeFantasia"), n12);
    topo.memo(QStringLiteral("InformacoesEmpresa"), QRectF(mm(37), mm(6), mm(163), mm(16)),
              QStringLiteral("Param.pInformacoesEmpresa"), f8);
    topo.texto(QStringLiteral("LegendaNumero"), QRectF(0, mm(24), mm(30), mm(4.5)), U("Ordem Serviço"), n9);
    topo.campo(QStringLiteral("DtNumero"), QRectF(mm(30), mm(24), mm(20), mm(4.5)), QStringLiteral("numero"), n9);
    topo.texto(QStringLiteral("LegendaEmissao"), QRectF(mm(55), mm(24), mm(18), mm(4.5)), U("Emissão"), n9);
    topo.campo(QStringLiteral("DtEmissao"), QRectF(mm(73), mm(24), mm(25), mm(4.5)), QStringLiteral("emissao"), f9,
               Alinhamento::Esquerda, QStringLiteral("dd/mm/yyyy"));
    topo.campo(QStringLiteral("DtTipoAtendimento"), QRectF(mm(100), mm(24), mm(40), mm(4.5)),
               QStringLiteral("Param.pTipoAtendimento"), f9);
    topo.texto(QStringLiteral("LegendaVendedor"), QRectF(0, mm(29), mm(20), mm(4.5)), QStringLiteral("Vendedor"), n9);
    topo.campo(QStringLiteral("DataText60"), QRectF(mm(20), mm(29), mm(180), mm(4.5)),
               QStringLiteral("codigo_vendedor + ' - ' + nome_vendedor"), f9);
    topo.texto(QStringLiteral("LegendaCliente"), QRectF(0, mm(34), mm(200), mm(4.5)), U("Informações do cliente"), n9);
    topo.memo(QStringLiteral("InformacoesCliente"), QRectF(0, mm(38.5), mm(200), mm(14)),
              QStringLiteral("Param.pInformacoesCliente"), f9);
    topo.campo(QStringLiteral("TextMecanico"), QRectF(0, mm(53), mm(25), mm(4.5)), QStringLiteral("Param.pMecanico"), n9);
    topo.campo(QStringLiteral("DtCodigoMecanico"), QRectF(mm(25), mm(53), mm(175), mm(4.5)),
               QStringLiteral("codigo_mecanico + ' - ' + nome_mecanico"), f9);

    // The vehicle joins by codigo_veiculo when that is above zero, otherwise by plate. Blank typed
    // text falls back to the registry through NULLIF, but a typed km of 0 is kept, since COALESCE
    // passes over NULL only. Without a registered vehicle, a plate or a fleet the view has no row
    // to print.
    Banda& veiculo = faixa(*r, QStringLiteral("BandInfVeiculos"), 15, veiculos);
    const std::vector<std::pair<const char*, const char*>> cv{{"Código", "codigo"}, {"Placa", "placa"}, {"KM", "km"},
                                                              {"Marca", "marca"},   {"Modelo", "modelo"}, {"Frota", "frota"},
                                                              {"Renavam", "renavam"}, {"Chassi", "chassi"},
                                                              {"Combustível", "combustivel"}};
    // the caption's box fits its longest word ("Combustível") in the band's font
    for (size_t i = 0; i < cv.size(); ++i) {
        // Five captions a row, 40 mm each: item 7 (Chassi) has 7 % 5 = 2 and 7 / 5 = 1, so x = 80
        // and y = 7. The division must stay in integers before the conversion, or each caption
        // would sit lower than the one before.
        const double x = 40.0 * double(i % 5), y = 7.0 * double(i / 5);
        veiculo.texto(QStringLiteral("LegVeiculo%1").arg(i), QRectF(mm(x), mm(y), mm(19), mm(4)), U(cv[i].first), f8);
        veiculo.campo(QStringLiteral("DtVeiculo%1").arg(i), QRectF(mm(x + 19), mm(y), mm(21), mm(4)), U(cv[i].second), f8);
    }
    // `obs` is written to again after `equip` is added, so the report must keep earlier bands in
    // place when a new one comes in.
    Banda& obs = faixa(*r, QStringLiteral("BandObservacoes"), 20, linhaUnica(chave));
    obs.texto(QStringLiteral("LegObservacoes"), QRectF(0, 0, mm(200), mm(4.5)), U("Observações"), n9);
    Banda& equip = faixa(*r, QStringLiteral("BandEquipamentosCliente"), 20, linhaUnica(chave));
    equip.texto(QStringLiteral("LegDefeito"), QRectF(0, 0, mm(100), mm(4.5)), QStringLiteral("Defeito"), n9);
    equip.texto(QStringLiteral("LegEquipamentos"), QRectF(mm(100), 0, mm(100), mm(4.5)), U("Equipamentos"), n9);
    // the header's texts are in the master row: the bands show them by their own copy
    obs.memo(QStringLiteral("DtObservacoes"), QRectF(0, mm(5), mm(200), mm(14)),
             texto("avaliacao_tecnica") + QStringLiteral("\n") + texto("resposta_cliente"), f8, false);
    equip.memo(QStringLiteral("DtDefeito"), QRectF(0, mm(5), mm(100), mm(14)), texto("descricao_defeito"), f8, false);
    equip.memo(QStringLiteral("DtEquipamentos"), QRectF(mm(100), mm(5), mm(100), mm(14)), texto("euipamentos_cliente"), f8,
               false);

    // The products: one name line per band unless some name needs two.
    bool nomeLongo = false;
    // One total_nome_produto above 50 is enough, so the loop stops there: every product row then
    // becomes 9.5 mm high instead of 5, because the band has a single height.
    for (int i = 0; i < doc.itens->quantidade() && !nomeLongo; ++i)
        nomeLongo = doc.itens->valor(i, QStringLiteral("total_nome_produto")).toInt() > 50;
    const double linhaTexto = 4.5;
    const double altura = nomeLongo ? 2 * linhaTexto + 0.5 : linhaTexto + 0.5;
    Banda& cabProdutos = faixa(*r, QStringLiteral("CabProdutos"), 11, linhaUnica(chave));
    cabProdutos.texto(QStringLiteral("TituloProdutos"), QRectF(0, 0, mm(200), mm(5)), QStringLiteral("Produtos"), n9);
    Banda& produtos = faixa(*r, QStringLiteral("DBProdutos"), altura, doc.itens);
    produtos.retangulo(QStringLiteral("Rectangle7"), QRectF(0, 0, mm(200), mm(altura)), 0.5);
    colunas(cabProdutos, produtos,
            {{"Código", "LegCodigo", "DtCodigoProduto", "codigo_produto", 0, 20, false},
             {"Produto", "LegProduto", "DtNomeProduto", "nome_produto", 20, 90, false},
             {"UN", "LegUn", "DtUn", "un", 110, 10, false},
             {"QTD", "LegQtd", "DtQtd", "qtd", 120, 20, true},
             {"P. Total Vista", "LegTotalVista", "DtTotalVista", "valor_total_vista", 140, 30, true},
             {"P.Total Prazo", "LegTotalPrazo", "DtTotalPrazo", "valor_total_prazo", 170, 30, true}},
            altura, "Produtos");

    Banda& cabServicos = faixa(*r, QStringLiteral("CabServicos"), 11, linhaUnica(chave));
    cabServicos.texto(QStringLiteral("TituloServicos"), QRectF(0, 0, mm(200), mm(5)), U("Serviços"), n9);
    Banda& linhasServicos = faixa(*r, QStringLiteral("DBServicos"), linhaTexto + 0.5, servicos);
    // The null prefix keeps `colunas` from drawing rules here; the two around the quantity are
    // added separately because they must carry the names that `fora` hides.
    colunas(cabServicos, linhasServicos,
            {{"Código", "TextCodigoServico", "DtCodigoServico", "codigo_servico", 0, 20, false},
             {"Serviço", "TextNomeServico", "DtNomeServico", "nome_servico", 20, 110, false},
             {"QTD", "TextQtdServico", "DTQtdServico", "qtd", 130, 20, true},
             {"Valor", "TextValorServico", "DtValorServico", "valor_servico", 150, 25, true},
             {"Total", "TextTotalServico", "DtTotalServico", "valor_total", 175, 25, true}},
            linhaTexto + 0.5, nullptr);
    // These stand at 130 and 150 mm, the two edges of the QTD column; without the quantity they
    // would enclose nothing, so they are hidden with it.
    linhasServicos.linha(QStringLiteral("VLine34"), QPointF(mm(130), 0), QPointF(mm(130), mm(linhaTexto + 0.5)), 0.5);
    linhasServicos.linha(QStringLiteral("VLine39"), QPointF(mm(150), 0), QPointF(mm(150), mm(linhaTexto + 0.5)), 0.5);

    Banda& fim = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandTotais"), mm(49));
    fim.texto(QStringLiteral("LegTotalizadores"), QRectF(0, mm(1), mm(60), mm(4.5)), QStringLiteral("Totalizadores"), n9);
    // money in its own format: a sum joined to a caption would print as a bare number ("130")
    const auto total = [&](const char* coluna) {
        // A Decimal is written with two places before Currency reads it, and empty text counts as
        // zero.
        const QVariant v = h.valor(0, U(coluna));
        const QString t = v.canConvert<Decimal>() ? v.value<Decimal>().toString(2) : v.toString();
        return orders::slip::Valor(Currency::fromString(t.isEmpty() ? QStringLiteral("0") : t));
    };
    fim.texto(QStringLiteral("DtTotalVista"), QRectF(mm(100), mm(1), mm(100), mm(4.5)),
              QStringLiteral("Total a Vista: ") + total("total_vista"), n9, Alinhamento::Direita);
    fim.texto(QStringLiteral("DtTotalPrazo"), QRectF(mm(100), mm(6), mm(100), mm(4.5)),
              QStringLiteral("Total a Prazo: ") + total("total_prazo"), n9, Alinhamento::Direita);
    // the money the customer left: what the sale of the order will take off
    const auto moeda = [&](const char* coluna) {
        // Like `total`, but it returns the amount itself, so two columns can be added, and it
        // tests for NULL before any conversion.
        const QVariant v = h.valor(0, U(coluna));
        const QString t = v.isNull() ? QString() : v.canConvert<Decimal>() ? v.value<Decimal>().toString(2) : v.toString();
        return Currency::fromString(t.isEmpty() ? QStringLiteral("0") : t);
    };
    // Cash and card are added first: 50.00 and 30.00 print one line of 80.00, while a sum of zero
    // prints no line.
    const Currency adiantado = moeda("dinheiro") + moeda("cartao");
    if (adiantado > Currency())
        fim.texto(QStringLiteral("DtAdiantamento"), QRectF(mm(100), mm(11), mm(100), mm(4.5)),
                  QStringLiteral("Adiantamento: ") + orders::slip::Valor(adiantado), n9, Alinhamento::Direita);
    // The last line starts at 17 + 4.5 × 5 = 39.5 mm and ends at 44, just above the footer at 45;
    // a seventh would run into it.
    for (int i = 0; i < 6; ++i)
        fim.campo(QStringLiteral("DtMensagem%1").arg(i + 1), QRectF(0, mm(17 + 4.5 * i), mm(200), mm(4.5)),
                  QStringLiteral("Param.pmsg%1").arg(i + 1), f8);
    fim.campo(QStringLiteral("Rodape"), QRectF(0, mm(45), mm(200), mm(3.5)), QStringLiteral("Param.pRodape"), f8,
              Alinhamento::Centro);
    // No setting touches the signature band, so it stays visible on every full page.
    Banda& assinatura = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandAssinatura"), mm(12));
    assinatura.texto(QStringLiteral("DeAcordo"), QRectF(0, mm(6), mm(90), mm(4.5)), QStringLiteral("De Acordo"), f9,
                     Alinhamento::Centro);
    assinatura.texto(QStringLiteral("Visto"), QRectF(mm(110), mm(6), mm(90), mm(4.5)), QStringLiteral("Visto"), f9,
                     Alinhamento::Centro);
    Banda& garantia = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandGarantia"), mm(12));
    garantia.texto(QStringLiteral("LegGarantia"), QRectF(0, 0, mm(200), mm(4.5)), QStringLiteral("Garantia"), n9);
    garantia.texto(QStringLiteral("DaGarantia"), QRectF(0, mm(5), mm(200), mm(4.5)), QStringLiteral("Da Garantia"), f8);
    Banda& senha = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandSenha"), mm(14));
    senha.texto(QStringLiteral("LegSenha"), QRectF(0, 0, mm(200), mm(4.5)), QStringLiteral("SENHA"), n9);
    senha.texto(QStringLiteral("LegNomeSenha"), QRectF(0, mm(5), mm(100), mm(4.5)), QStringLiteral("Nome:"), f8);
    senha.texto(QStringLiteral("LegDocumentoSenha"), QRectF(mm(100), mm(5), mm(100), mm(4.5)), QStringLiteral("Documento:"),
                f8);
    Banda& gerencia = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandGerencia"), mm(16));
    gerencia.texto(QStringLiteral("LegGerencia"), QRectF(0, 0, mm(200), mm(4.5)), U("Via - Gerência"), n9);
    gerencia.texto(QStringLiteral("LegGerenciaCliente"), QRectF(0, mm(5), mm(100), mm(4.5)),
                   QStringLiteral("Cliente: ") + texto("nome_cliente"), f8);
    gerencia.texto(QStringLiteral("LegGerenciaDefeito"), QRectF(0, mm(10), mm(200), mm(4.5)),
                   QStringLiteral("Defeito: ") + texto("descricao_defeito"), f8);

    // Names here must match those given to the items above letter for letter, also in case:
    // DTQtdServico is not DtQtdServico. `esconder` reports nothing when a name is missing, so a
    // renamed item would simply stay visible.
    QStringList fora;
    // Only the quantity goes: the unit value and the total stay in their places. MontarResumoOs
    // hides the unit value as well.
    if (!cfg.qtdServico)
        fora << QStringLiteral("Page1.TextQtdServico") << QStringLiteral("Page1.DTQtdServico") << QStringLiteral("Page1.VLine34")
             << QStringLiteral("Page1.VLine39");
    if (!cfg.garantia) fora << QStringLiteral("Page1.BandGarantia");
    if (!cfg.senhaCelular) fora << QStringLiteral("Page1.BandSenha");
    if (texto("avaliacao_tecnica").isEmpty() && texto("resposta_cliente").isEmpty())
        fora << QStringLiteral("Page1.BandObservacoes");
    // The management copy needs a reported defect, while the equipment band below prints with
    // either a defect or equipment: with equipment alone, only the latter appears.
    if (texto("descricao_defeito").isEmpty()) fora << QStringLiteral("Page1.BandGerencia");
    if (texto("euipamentos_cliente").isEmpty() && texto("descricao_defeito").isEmpty())
        fora << QStringLiteral("Page1.BandEquipamentosCliente");
    // incluirMecanico governs the vehicle band; hiding the technician's line depends on
    // semMecanico alone.
    if (!cfg.incluirMecanico) fora << QStringLiteral("Page1.BandInfVeiculos");
    if (semMecanico) fora << QStringLiteral("Page1.TextMecanico") << QStringLiteral("Page1.DtCodigoMecanico");
    esconder(*r, fora);
    return r;
}

// Builds the short form: a header, products, services and totals, laid out twice from the same
// data. The first copy starts on the detail band and the second hangs from the same header row as
// sub-detail bands, so one order yields both. Returns null on the same condition as the full page.
std::unique_ptr<Relatorio> MontarResumoOs(QSqlDatabase db, int estacao, int numero)
{
    const Documento doc = LerDocumento(db, QStringLiteral("os"), numero);
    if (!doc.itens) return nullptr;
    const ConfigOs cfg = ConfigOs::Ler(db, estacao);
    const auto servicos = Visao(db, QStringLiteral("SELECT * FROM os3 WHERE numero = :pNum ORDER BY pk"), numero);
    // The LEFT JOIN keeps the row when the customer is not registered, with the customer's columns
    // NULL. The house number is renamed because numero is already the order's key, and a pessoa
    // other than F or J leaves cpf_cnpj NULL.
    const auto cliente = Visao(db,
                               QStringLiteral("SELECT c.endereco, c.numero AS numero_endereco, c.bairro, c.cep, c.nome_cidade, "
                                              "c.nome_estado, c.telefone, c.celular, CASE upper(c.pessoa) WHEN 'F' THEN c.cpf "
                                              "WHEN 'J' THEN c.cnpj END AS cpf_cnpj, o.numero FROM os1 o LEFT JOIN clientes c "
                                              "ON c.codigo = o.codigo_cliente WHERE o.numero = :pNum"),
                               numero);
    const VisaoDados& h = *doc.cabecalho;
    const QVariant chave = h.valor(0, QStringLiteral("numero"));
    // Turns a cell into text: NULL becomes empty and a Decimal gets two places, so 5 reads 5.00.
    const auto valor = [](const VisaoDados& v, int linha, const char* c) {
        const QVariant x = v.valor(linha, U(c));
        if (x.isNull()) return QString();
        return x.canConvert<Decimal>() ? x.value<Decimal>().toString(2) : x.toString().trimmed();
    };
    const auto texto = [&](const char* c) { return valor(h, 0, c); };
    const auto doCliente = [&](const char* c) { return cliente->quantidade() ? valor(*cliente, 0, c) : QString(); };
    const auto moeda = [](const QString& t) { return Currency::fromString(t.isEmpty() ? QStringLiteral("0") : t); };
    // Adds a column over the rows of a view; empty cells count as zero, so 10.00, NULL and 5.50
    // give 15.50. The totals of products and of services come from the lines this way, whereas the
    // cash and term totals of the order are read from its header.
    const auto soma = [&](const VisaoDados& v, const char* c) {
        Currency t;
        for (int i = 0; i < v.quantidade(); ++i) t += moeda(valor(v, i, c));
        return orders::slip::Valor(t);
    };
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    const ImagensLoja imagens = LerImagensLoja();

    auto r = paginaDaOs(numero, doc, nota, imagens);
    r->setParametro(QStringLiteral("pLogo1"), imagens.logo);
    for (int i = 0; i < 6; ++i) r->setParametro(QStringLiteral("pmsg%1").arg(i + 1), cfg.mensagens.value(i));
    const QString empresa = UFuncoesGerais::MontaInformacoesEmpresa(UFuncoesVendas::LerEmpresaCabecalho(db), false);
    QStringList partes;
    // Only filled parts enter the list, so the join leaves no stray commas: without a bairro, the
    // number is followed directly by the cep.
    for (const char* c : {"endereco", "numero_endereco", "bairro", "cep"})
        if (const QString t = doCliente(c); !t.isEmpty()) partes << t;
    // City and state form one part, joined by a dash, which is skipped only when both are empty.
    if (!doCliente("nome_cidade").isEmpty() || !doCliente("nome_estado").isEmpty())
        partes << doCliente("nome_cidade") + QStringLiteral(" - ") + doCliente("nome_estado");
    const QString endereco = partes.join(QStringLiteral(", "));
    const QImage logo = Imagem(imagens.logo), marca = Imagem(imagens.marcaDagua);
    const Fonte f8 = Fonte::arial(8), n8 = Fonte::arial(8, true), n9 = Fonte::arial(9, true), n11 = Fonte::arial(11, true);
    // The same block twice, one under the other: the customer's copy and the shop's.
    for (int via = 1; via <= 2; ++via) {
        const QString v = QString::number(via);
        const bool primeira = via == 1;
        // Only the first copy opens on the detail band; the second uses a one-row view on the key,
        // so its header prints once, after the first copy's bands.
        Banda& topo = primeira ? r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("Via1"), mm(45))
                               : faixa(*r, QStringLiteral("Via2"), 45, linhaUnica(chave));
        if (!logo.isNull()) topo.imagem(primeira ? QStringLiteral("Logo") : QStringLiteral("Logo1"), QRectF(0, 0, mm(30), mm(18)), logo);
        if (!marca.isNull()) topo.imagem(QStringLiteral("ImagemMarcadagua") + v, QRectF(mm(60), 0, mm(80), mm(38)), marca).z = -1;
        topo.texto(QStringLiteral("NomeFantasia") + v, QRectF(mm(32), 0, mm(168), mm(5)),
                   nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed(), n11);
        topo.memo(QStringLiteral("InformacoesEmpresa") + v, QRectF(mm(32), mm(5), mm(168), mm(12)), empresa, f8, false);
        // The order matters: the loop below puts the first four entries side by side and the other
        // five on lines of their own. Date text that does not parse comes out empty, and the hour
        // is cut to its first five characters, 14:35:20 to 14:35.
        const std::vector<std::pair<QString, QString>> cab{
            {QStringLiteral("Data:"), QDate::fromString(texto("emissao").left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))},
            {QStringLiteral("Hora:"), texto("hora_emissao").left(5)},
            {QStringLiteral("Atendente:"), texto("nome_vendedor")},
            {U("OS Nº:"), QString::number(numero)},
            {QStringLiteral("Cliente:"), texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente")},
            {U("Endereço:"), endereco},
            {QStringLiteral("Telefone:"), doCliente("telefone")},
            {QStringLiteral("Contato:"), doCliente("celular")},
            {QStringLiteral("CPF/CNPJ:"), doCliente("cpf_cnpj")}};
        for (size_t i = 0; i < cab.size(); ++i) {
            const bool largo = i >= 4;  // the customer's lines take the whole width
            // Entries 0 to 3 stand at 0, 50, 100 and 150 mm on the line at 19; entry 6 is at y =
            // 23 + 4 × 2 = 31. The last, entry 8, ends at 43 mm, inside the band's 45.
            const double x = largo ? 0 : 50.0 * double(i), y = largo ? 23 + 4 * double(i - 4) : 19;
            topo.texto(QStringLiteral("Leg%1Via%2").arg(i).arg(via), QRectF(mm(x), mm(y), mm(17), mm(4)), cab[i].first, n8);
            topo.texto(QStringLiteral("Dt%1Via%2").arg(i).arg(via), QRectF(mm(x + 17), mm(y), mm(largo ? 183 : 33), mm(4)),
                       cab[i].second, f8);
        }
        Banda& cabProdutos = faixa(*r, QStringLiteral("CabProdutos") + v, 10, linhaUnica(chave));
        cabProdutos.texto(QStringLiteral("TituloProdutos") + v, QRectF(0, 0, mm(200), mm(5)), QStringLiteral("PRODUTOS"), n9);
        Banda& produtos = faixa(*r, QStringLiteral("DBProdutos") + v, 4.5, doc.itens);
        colunas(cabProdutos, produtos,
                {{"Codigo", "LegCodigo", "DtCodigo", "codigo_produto", 0, 22, false},
                 {"Nome", "LegNome", "DtNome", "nome_produto", 22, 70, false},
                 {"UN", "LegUn", "DtUn", "un", 92, 10, false},
                 {"QTD", "LegQtd", "DtQtd", "qtd", 102, 14, true},
                 {"Valor Un Vista", "LegUnVista", "DtUnVista", "valor_un_vista", 116, 21, true},
                 {"Total Vista", "LegTotalVista", "DtTotalVista", "valor_total_vista", 137, 21, true},
                 {"Valor Un Prazo", "LegUnPrazo", "DtUnPrazo", "valor_un_prazo", 158, 21, true},
                 {"Total Prazo", "LegTotalPrazo", "DtTotalPrazo", "valor_total_prazo", 179, 21, true}},
                4.5, nullptr);
        // `colunas` gives the same names in both copies, so the copy number is appended here,
        // DtCodigo becoming DtCodigo1 and DtCodigo2.
        for (Item& i : produtos.itens()) i.nome += v;
        // The title already ends in the copy number and is left alone, or it would read
        // TituloProdutos11.
        for (Item& i : cabProdutos.itens())
            if (i.nome != QStringLiteral("TituloProdutos") + v) i.nome += v;
        Banda& totalProdutos = faixa(*r, QStringLiteral("TotalProdutos") + v, 5, linhaUnica(chave));
        totalProdutos.texto(QStringLiteral("LegTotalProdutos") + v, QRectF(0, 0, mm(100), mm(4.5)), QStringLiteral("Total Produtos:"), n8);
        // This sum and the next stand at 137 and 179 mm, the left edges of Total Vista and Total
        // Prazo, with the same 21 mm width, so they fall under their columns; moving a column
        // means moving these too.
        totalProdutos.texto(QStringLiteral("DtTotalProdutosVista") + v, QRectF(mm(137), 0, mm(21), mm(4.5)),
                            soma(*doc.itens, "valor_total_vista"), n8, Alinhamento::Direita);
        totalProdutos.texto(QStringLiteral("DtTotalProdutosPrazo") + v, QRectF(mm(179), 0, mm(21), mm(4.5)),
                            soma(*doc.itens, "valor_total_prazo"), n8, Alinhamento::Direita);
        // the service quantity and unit value carry the names the setting hides them by
        Banda& cabServicos = faixa(*r, QStringLiteral("CabServicos") + v, 10, linhaUnica(chave));
        cabServicos.texto(QStringLiteral("TituloServicos") + v, QRectF(0, 0, mm(200), mm(5)), U("SERVIÇOS"), n9);
        Banda& linhasServicos = faixa(*r, QStringLiteral("DBServicos") + v, 4.5, servicos);
        // The names differ between the copies without a renaming step, because the list at the end
        // of the method refers to them: Text3 and DataText42 are the first copy's quantity, Text14
        // and DataText43 the second's.
        colunas(cabServicos, linhasServicos,
                {{"Codigo", primeira ? "Text13" : "Text15", primeira ? "DtCodServico1" : "DtCodServico2", "codigo_servico", 0, 22, false},
                 {"Nome", primeira ? "Text12" : "Text16", primeira ? "DtNomeServico1" : "DtNomeServico2", "nome_servico", 22, 110, false},
                 {"QTD", primeira ? "Text3" : "Text14", primeira ? "DataText42" : "DataText43", "qtd", 132, 20, true},
                 {"Valor", primeira ? "Text45" : "Text56", primeira ? "DataText58" : "DataText44", "valor_servico", 152, 24, true},
                 {"Valor Total", primeira ? "TextTotal1" : "TextTotal2", primeira ? "DtTotalServico1" : "DtTotalServico2",
                  "valor_total", 176, 24, true}},
                4.5, nullptr);
        Banda& fim = faixa(*r, QStringLiteral("Totais") + v, 40, linhaUnica(chave));
        fim.texto(QStringLiteral("LegTotalServicos") + v, QRectF(0, 0, mm(100), mm(4.5)), U("Total Serviços:"), n8);
        fim.texto(QStringLiteral("DtTotalServicos") + v, QRectF(mm(176), 0, mm(24), mm(4.5)), soma(*servicos, "valor_total"), n8,
                  Alinhamento::Direita);
        fim.texto(QStringLiteral("DtTotalVista") + v, QRectF(mm(100), mm(5), mm(100), mm(4.5)),
                  QStringLiteral("Total a Vista: ") + orders::slip::Valor(moeda(texto("total_vista"))), n9, Alinhamento::Direita);
        fim.texto(QStringLiteral("DtTotalPrazo") + v, QRectF(mm(100), mm(10), mm(100), mm(4.5)),
                  QStringLiteral("Total a Prazo: ") + orders::slip::Valor(moeda(texto("total_prazo"))), n9, Alinhamento::Direita);
        for (int i = 0; i < 6; ++i) {
            // the labels of the last three messages only when they say something
            if (i < 3 || !cfg.mensagens.value(i).trimmed().isEmpty())
                fim.texto(QStringLiteral("LegMensagem%1Via%2").arg(i + 1).arg(via), QRectF(0, mm(15 + 3.8 * i), mm(25), mm(3.8)),
                          U("Observação %1:").arg(i + 1), n8);
            fim.campo(QStringLiteral("DtMensagem%1Via%2").arg(i + 1).arg(via), QRectF(mm(25), mm(15 + 3.8 * i), mm(175), mm(3.8)),
                      QStringLiteral("Param.pmsg%1").arg(i + 1), f8);
        }
        fim.campo(QStringLiteral("Rodape") + v, QRectF(0, mm(37), mm(200), mm(3)), QStringLiteral("Param.pRodape"), f8,
                  Alinhamento::Centro);
    }
    // Hides the quantity and the unit value in both copies, caption and data, eight names in all.
    // Code, name and Valor Total stay, so the lines can still be checked against the Total
    // Serviços below them.
    if (!cfg.qtdServico)
        esconder(*r, {QStringLiteral("Page1.Text3"), QStringLiteral("Page1.DataText42"), QStringLiteral("Page1.Text45"),
                      QStringLiteral("Page1.DataText58"), QStringLiteral("Page1.Text14"), QStringLiteral("Page1.DataText43"),
                      QStringLiteral("Page1.Text56"), QStringLiteral("Page1.DataText44")});
    return r;
}

// Builds the chosen form and runs it with default output settings. An order not found and an error
// text from the run both come out as exceptions, so a return is always true.
bool MostrarRelatorioOs(QSqlDatabase db, int estacao, int numero, bool resumida)
{
    auto r = MontarRelatorioOs(db, estacao, numero, resumida);
    if (!r) throw Exception(QStringLiteral("Ordem de serviço não foi localizada, verifique!"));
    ConfiguracaoSaida saida;
    const ResultadoSaida s = executar(*r, saida);
    if (!s.erro.isEmpty()) throw Exception(s.erro);
    return true;
}

}  // namespace orders::servico
