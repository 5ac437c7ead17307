#include "orders/budgets/relatorio_orcamento.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/pagina.h"
#include "platform/report/mascara.h"
#include "platform/settings.h"
#include "sales/print/relatorio_venda.h"

#include <QDir>

namespace orders::orcamentos {

namespace {

using namespace report;
using namespace pagina;

const QString kSoma = QStringLiteral("R$ ,0.00;- R$ ,0.00");
const QString kTotal = QStringLiteral("R$ #,##0.00");

Decimal somaColuna(const VisaoDados& v, const QString& campo)
{
    Decimal s;
    for (int i = 0; i < v.quantidade(); ++i) s += decimalDe(v.valor(i, campo)).value_or(Decimal());
    return s;
}

// A band of the budget's own rows: the master row's key ties it to the header.
Banda& faixa(Relatorio& r, const QString& nome, double alturaMm, std::shared_ptr<VisaoDados> dados)
{
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(alturaMm));
    b.dados = std::move(dados);
    b.campoMestre = QStringLiteral("numero");
    b.campoDetalhe = QStringLiteral("numero");
    return b;
}

// One row carrying the key and the given values: titles, sums and notes of the budget.
std::shared_ptr<VisaoDados> linhaUnica(const QVariant& chave, const QStringList& campos = {}, QVector<QVariant> valores = {})
{
    auto v = std::make_shared<VisaoDados>(QStringList{QStringLiteral("numero")} + campos);
    valores.prepend(chave);
    v->adicionar(std::move(valores));
    return v;
}

struct Coluna {
    const char* nomeLegenda;  // page element of the head
    const char* legenda;
    const char* nomeDado;     // page element of the value
    const char* campo;
    double x, largura;
    bool numero;
    QString mascara;
};

void cabecalhoColunas(Banda& b, const QString& titulo, const std::vector<Coluna>& colunas, const Fonte& negrito)
{
    b.texto(b.nome + QStringLiteral("Titulo"), QRectF(0, 0, mm(200), mm(5)), titulo, Fonte::arial(10, true));
    b.retangulo(b.nome + QStringLiteral("Caixa"), QRectF(0, mm(5), mm(200), mm(5)), 1, QColor(230, 230, 230));
    for (const Coluna& c : colunas)
        b.texto(U(c.nomeLegenda), QRectF(mm(c.x + 0.5), mm(5.5), mm(c.largura - 1), mm(4)), U(c.legenda), negrito,
                c.numero ? Alinhamento::Direita : Alinhamento::Esquerda);
}

}  // namespace

const QStringList& ElementosVista()
{
    static const QStringList e{QStringLiteral("DTPTOTALVISTA"),     QStringLiteral("PTOTALVISTA"),
                               QStringLiteral("PUNVISTA"),          QStringLiteral("DTPUNVISTA"),
                               QStringLiteral("CTVALORTOTALVISTA"), QStringLiteral("TVALORTOTALVISTA"),
                               QStringLiteral("TVALORTOTALVISTAGERAL"), QStringLiteral("DTVALORTOTALVISTAGERAL")};
    return e;
}

QString ArquivoPdfOrcamento(int numero)
{
    return QDir(platform::dataDir()).filePath(U("Orçamento") + QString::number(numero) + QStringLiteral(".pdf"));
}

std::unique_ptr<Relatorio> MontarRelatorioOrcamento(QSqlDatabase db, int numero, const OpcoesRelatorioOrcamento& o)
{
    const Documento doc = LerDocumento(db, QStringLiteral("orcamentos"), numero);
    if (!doc.itens) return nullptr;
    const auto& cabecalho = doc.cabecalho;
    const auto& produtos = doc.itens;
    const auto servicos = Visao(db, QStringLiteral("SELECT * FROM orcamentos3 WHERE numero = :pNum ORDER BY pk"), numero);
    const VisaoDados& h = *cabecalho;
    const QVariant chave = h.valor(0, QStringLiteral("numero"));
    const auto texto = [&](const char* c) { return h.valor(0, U(c)).toString().trimmed(); };
    const auto valor = [&](const char* c) { return decimalDe(h.valor(0, U(c))).value_or(Decimal()); };

    auto r = std::make_unique<Relatorio>();
    r->titulo = U("Orçamento ") + QString::number(numero);
    r->papel = Papel::a4();
    r->setDados(cabecalho);

    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    QString dados;
    const qint64 codigoCliente = h.valor(0, QStringLiteral("codigo_cliente")).toLongLong();
    const auto cliente = UFuncoesVendas::LerClienteCabecalho(db, codigoCliente, &dados);
    const QDateTime agora = o.agora.isValid() ? o.agora : QDateTime::currentDateTime();
    r->relogio = [agora] { return agora; };
    r->setParametro(QStringLiteral("pLogo"), o.caminhoLogo);
    r->setParametro(QStringLiteral("pImagemMarcadagua"), o.caminhoMarcaDagua);
    r->setParametro(QStringLiteral("pRodape"), o.rodape);
    r->setParametro(QStringLiteral("pInfSistema"), o.infSistema);
    r->setParametro(U("pDiferença"), formatarNumero(valor("total_prazo") - valor("total_vista"), kTotal));
    r->setParametro(QStringLiteral("pInformacoesCliente"),
                    texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente") +
                        (dados.isEmpty() ? QString() : QStringLiteral(" - ") + dados) + QChar(u'\r') +
                        UFuncoesGerais::MontaInformacoesCliente(cliente));
    r->setParametro(QStringLiteral("pInformacoesEmpresa"),
                    UFuncoesGerais::MontaInformacoesEmpresa(UFuncoesVendas::LerEmpresaCabecalho(db), o.omitirRazaoSocial));
    r->setParametro(QStringLiteral("pImpresso"),
                    QStringLiteral("Impresso em: ") + dataLonga(agora) + U(" às ") + horaCurta(agora));
    r->setParametro(QStringLiteral("pNomeFantasia"), nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed());
    r->setParametro(QStringLiteral("pVendedor"), texto("codigo_vendedor") + QStringLiteral(" - ") + texto("nome_vendedor"));
    r->setParametro(QStringLiteral("pValidade"), U("Validade deste Orçamento é de ") +
                                                     QString::number(h.valor(0, QStringLiteral("qtd_dias_validade_precos")).toInt()) +
                                                     U(" dias após a emissão"));
    r->setParametro(QStringLiteral("pMensagem1"), o.mensagem1);
    r->setParametro(QStringLiteral("pMensagem2"), o.mensagem2);
    r->setParametro(QStringLiteral("pTotalPrazo"), formatarNumero(valor("total_prazo"), kTotal));
    r->setParametro(QStringLiteral("pTotalVista"), formatarNumero(valor("total_vista"), kTotal));

    const Fonte f7 = Fonte::arial(7), f8 = Fonte::arial(8), f9 = Fonte::arial(9), n8 = Fonte::arial(8, true),
                n9 = Fonte::arial(9, true), n12 = Fonte::arial(12, true);

    // The store, the budget and the customer.
    Banda& topo = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("DBCabecalho"), mm(58));
    const QImage marca = pagina::Imagem(o.caminhoMarcaDagua);
    if (!marca.isNull()) {
        Item& m = topo.imagem(QStringLiteral("ImagemMarcadagua"), QRectF(mm(50), 0, mm(100), mm(58)), marca);
        m.z = -1;
    }
    double x = 0;
    const QImage logo = pagina::Imagem(o.caminhoLogo);
    if (!logo.isNull()) {
        topo.imagem(QStringLiteral("Logo"), QRectF(0, 0, mm(35), mm(22)), logo);
        x = 37;
    }
    topo.campo(QStringLiteral("NomeFantasia"), QRectF(mm(x), 0, mm(200 - x), mm(6)), QStringLiteral("Param.pNomeFantasia"), n12);
    topo.memo(QStringLiteral("InformacoesEmpresa"), QRectF(mm(x), mm(6), mm(200 - x), mm(16)),
              QStringLiteral("Param.pInformacoesEmpresa"), f8);
    topo.linha(QStringLiteral("LinhaTopo"), QPointF(0, mm(23)), QPointF(mm(200), mm(23)));
    topo.campo(QStringLiteral("Impresso"), QRectF(0, mm(24), mm(120), mm(4.5)), QStringLiteral("Param.pImpresso"), f8);
    topo.texto(QStringLiteral("LegendaEmissao"), QRectF(mm(120), mm(24), mm(20), mm(4.5)), U("Emissão"), n9);
    topo.campo(QStringLiteral("DtEmissao"), QRectF(mm(140), mm(24), mm(25), mm(4.5)), QStringLiteral("emissao"), f9,
               Alinhamento::Esquerda, QStringLiteral("dd/mm/yyyy"));
    topo.texto(QStringLiteral("LegendaNumero"), QRectF(mm(165), mm(24), mm(22), mm(4.5)), U("N° Orçamento"), n9);
    topo.campo(QStringLiteral("DtNumero"), QRectF(mm(187), mm(24), mm(13), mm(4.5)), QStringLiteral("numero"), n9,
               Alinhamento::Direita);
    topo.texto(QStringLiteral("LegendaCliente"), QRectF(0, mm(30), mm(200), mm(4.5)), U("Informações do cliente"), n9);
    topo.memo(QStringLiteral("InformacoesCliente"), QRectF(0, mm(34.5), mm(200), mm(15)), QStringLiteral("Param.pInformacoesCliente"),
              f9);
    topo.texto(QStringLiteral("LegendaVendedor"), QRectF(0, mm(51), mm(20), mm(4.5)), QStringLiteral("Vendedor"), n9);
    topo.campo(QStringLiteral("DtVendedor"), QRectF(mm(20), mm(51), mm(180), mm(4.5)), QStringLiteral("Param.pVendedor"), f9);
    const double linhaTexto = 4.5;  // the height of one text line (the seller's element)

    // The products; a band holds a second name line only when some name needs it.
    const std::vector<Coluna> colunas{
        {"LegCodigo", "Código", "DtCodigoProduto", "codigo_produto", 0, 18, false, {}},
        {"LegProduto", "Produto", "DtNomeProduto", "nome_produto", 18, 60, false, {}},
        {"LegUn", "UN", "DtUn", "un", 78, 8, false, {}},
        {"LegQtd", "QTD", "DtQtd", "qtd", 86, 16, true, kValor},
        {"LegDesconto", "Des.", "DtDesconto", "desconto", 102, 12, true, kValor},
        {"PUNPRAZO", "P. UN Prazo", "DTPUNPRAZO", "valor_un_prazo", 114, 20, true, kValor},
        {"PUNVISTA", "P. UN Vista", "DTPUNVISTA", "valor_un_vista", 134, 20, true, kValor},
        {"PTOTALPRAZO", "P. Total Prazo", "DTPTOTALPRAZO", "valor_total_prazo", 154, 23, true, kValor},
        {"PTOTALVISTA", "P. Total Vista", "DTPTOTALVISTA", "valor_total_vista", 177, 23, true, kValor}};
    cabecalhoColunas(faixa(*r, QStringLiteral("CabProdutos"), 11, linhaUnica(chave)), QStringLiteral("Produtos"), colunas, n8);
    bool nomeLongo = false;
    for (int i = 0; i < produtos->quantidade() && !nomeLongo; ++i)
        nomeLongo = produtos->valor(i, QStringLiteral("total_nome_produto")).toInt() > 50;
    const double altura = nomeLongo ? 2 * linhaTexto + 0.5 : linhaTexto + 0.5;
    Banda& itens = faixa(*r, QStringLiteral("DBProdutos"), altura, produtos);
    itens.retangulo(QStringLiteral("RectProdutos"), QRectF(0, 0, mm(200), mm(altura)), 0.5);
    int n = 0;
    for (const Coluna& c : colunas) {
        const QRectF ret(mm(c.x + 0.5), mm(0.25), mm(c.largura - 1), mm(altura - 0.5));
        if (c.numero)
            itens.campo(U(c.nomeDado), ret, U(c.campo), f8, Alinhamento::Direita, c.mascara);
        else
            itens.memo(U(c.nomeDado), ret, U(c.campo), c.campo == std::string_view("nome_produto") ? f7 : f8);
        if (c.x > 0)
            itens.linha(QStringLiteral("Line%1Produtos").arg(++n), QPointF(mm(c.x), 0), QPointF(mm(c.x), mm(altura)), 0.5);
    }
    Banda& somaProdutos =
        faixa(*r, QStringLiteral("RodapeProdutos"), 6, linhaUnica(chave, {QStringLiteral("soma_prazo"), QStringLiteral("soma_vista")},
                                                                  {formatarNumero(somaColuna(*produtos, QStringLiteral("valor_total_prazo")), kSoma),
                                                                   formatarNumero(somaColuna(*produtos, QStringLiteral("valor_total_vista")), kSoma)}));
    somaProdutos.texto(QStringLiteral("TVALORTOTALPRAZO"), QRectF(mm(80), mm(1), mm(32), mm(4.5)), QStringLiteral("Valor total prazo"),
                       n8, Alinhamento::Direita);
    somaProdutos.campo(QStringLiteral("CTVALORTOTALPRAZO"), QRectF(mm(112), mm(1), mm(28), mm(4.5)), QStringLiteral("soma_prazo"),
                       n8, Alinhamento::Direita);
    somaProdutos.texto(QStringLiteral("TVALORTOTALVISTA"), QRectF(mm(140), mm(1), mm(32), mm(4.5)), QStringLiteral("Valor total vista"),
                       n8, Alinhamento::Direita);
    somaProdutos.campo(QStringLiteral("CTVALORTOTALVISTA"), QRectF(mm(172), mm(1), mm(28), mm(4.5)), QStringLiteral("soma_vista"),
                       n8, Alinhamento::Direita);

    // The services.
    const std::vector<Coluna> colunasServicos{
        {"LegCodigoServico", "Código", "DtCodigoServico", "codigo_servico", 0, 18, false, {}},
        {"LegServico", "Serviços", "DtNomeServico", "nome_servico", 18, 108, false, {}},
        {"LegQtdServico", "QTD", "DtQtdServico", "qtd", 126, 18, true, kValor},
        {"LegValorServico", "Valor", "DtValorServico", "valor_un", 144, 27, true, kValor},
        {"LegTotalServico", "Total", "DtTotalServico", "valor_total", 171, 29, true, kValor}};
    cabecalhoColunas(faixa(*r, QStringLiteral("CabServicos"), 11, linhaUnica(chave)), U("Serviços"), colunasServicos, n8);
    Banda& linhasServicos = faixa(*r, QStringLiteral("DBServicos"), linhaTexto + 0.5, servicos);
    for (const Coluna& c : colunasServicos)
        linhasServicos.campo(U(c.nomeDado), QRectF(mm(c.x + 0.5), mm(0.25), mm(c.largura - 1), mm(linhaTexto)), U(c.campo), f8,
                             c.numero ? Alinhamento::Direita : Alinhamento::Esquerda, c.mascara);
    Banda& somaServicos = faixa(*r, QStringLiteral("RodapeServicos"), 6,
                                linhaUnica(chave, {QStringLiteral("soma")},
                                           {formatarNumero(somaColuna(*servicos, QStringLiteral("valor_total")), kTotal)}));
    somaServicos.texto(QStringLiteral("TVALORTOTALSERVICOS"), QRectF(mm(126), mm(1), mm(45), mm(4.5)), QStringLiteral("Valor Total"),
                       n8, Alinhamento::Direita);
    somaServicos.campo(QStringLiteral("CTVALORTOTALSERVICOS"), QRectF(mm(171), mm(1), mm(29), mm(4.5)), QStringLiteral("soma"), n8,
                       Alinhamento::Direita);

    // The notes, when there are any.
    QStringList obs;
    bool temObs = false;
    for (const char* c : {"obs1", "obs2", "obs3", "obs4"}) {
        obs << texto(c);
        temObs = temObs || !obs.back().isEmpty();
    }
    Banda& notas = faixa(*r, QStringLiteral("BandObservacoes"), 24,
                         linhaUnica(chave, {QStringLiteral("obs1"), QStringLiteral("obs2"), QStringLiteral("obs3"),
                                            QStringLiteral("obs4")},
                                    {obs[0], obs[1], obs[2], obs[3]}));
    notas.visivel = temObs;
    notas.texto(QStringLiteral("LegendaObservacoes"), QRectF(0, mm(1), mm(200), mm(4.5)), U("Observações"), n9);
    for (int i = 0; i < 4; ++i)
        notas.campo(QStringLiteral("DtObs%1").arg(i + 1), QRectF(0, mm(5.5 + 4.5 * i), mm(200), mm(4.5)),
                    QStringLiteral("obs%1").arg(i + 1), f8);

    // The closing totals and messages.
    Banda& fim = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandTotais"), mm(40));
    fim.linha(QStringLiteral("LinhaTotais"), QPointF(0, mm(1)), QPointF(mm(200), mm(1)));
    const std::vector<std::tuple<QString, QString, QString, QString>> totais{
        {QStringLiteral("TVALORTOTALPRAZOGERAL"), QStringLiteral("Valor Total Prazo:"), QStringLiteral("DTVALORTOTALPRAZOGERAL"),
         QStringLiteral("Param.pTotalPrazo")},
        {QStringLiteral("TVALORTOTALVISTAGERAL"), QStringLiteral("Valor Total Vista :"), QStringLiteral("DTVALORTOTALVISTAGERAL"),
         QStringLiteral("Param.pTotalVista")},
        {QStringLiteral("TDIFERENCA"), U("Diferença:"), QStringLiteral("DTDIFERENCA"), U("Param.pDiferença")}};
    for (size_t i = 0; i < totais.size(); ++i) {
        const auto& [nomeLegenda, legenda, nomeValor, expressao] = totais[i];
        const double y = 2 + 5 * double(i);
        fim.texto(nomeLegenda, QRectF(mm(130), mm(y), mm(38), mm(4.5)), legenda, n9, Alinhamento::Direita);
        fim.campo(nomeValor, QRectF(mm(168), mm(y), mm(32), mm(4.5)), expressao, n9, Alinhamento::Direita);
    }
    fim.campo(QStringLiteral("DtValidade"), QRectF(0, mm(18), mm(200), mm(4.5)), QStringLiteral("Param.pValidade"), n9);
    fim.campo(QStringLiteral("DtMensagem1"), QRectF(0, mm(23), mm(200), mm(4.5)), QStringLiteral("Param.pMensagem1"), f9,
              Alinhamento::Centro);
    fim.campo(QStringLiteral("DtMensagem2"), QRectF(0, mm(27.5), mm(200), mm(4.5)), QStringLiteral("Param.pMensagem2"), f9,
              Alinhamento::Centro);
    fim.campo(QStringLiteral("InfSistema"), QRectF(0, mm(32), mm(200), mm(3.5)), QStringLiteral("Param.pInfSistema"), f7);
    fim.campo(QStringLiteral("Rodape"), QRectF(0, mm(35.5), mm(200), mm(3.5)), QStringLiteral("Param.pRodape"), f7,
              Alinhamento::Centro);

    if (!o.valoresVista)
        for (const auto& b : r->bandas())
            for (Item& i : b->itens())
                if (ElementosVista().contains(i.nome)) i.visivel = false;
    return r;
}

}  // namespace orders::orcamentos
