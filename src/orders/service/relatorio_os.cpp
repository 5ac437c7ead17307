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

Banda& faixa(Relatorio& r, const QString& nome, double alturaMm, std::shared_ptr<VisaoDados> dados)
{
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(alturaMm));
    b.dados = std::move(dados);
    b.campoMestre = QStringLiteral("numero");
    b.campoDetalhe = QStringLiteral("numero");
    return b;
}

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
        if (c.x > 0 && prefixoLinha)
            linhas.linha(QStringLiteral("Line%1%2").arg(++k).arg(U(prefixoLinha)), QPointF(mm(c.x), 0),
                         QPointF(mm(c.x), mm(altura)), 0.5);
    }
}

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
    valores.prepend(chave);
    v->adicionar(std::move(valores));
    return v;
}

}  // namespace

std::unique_ptr<Relatorio> MontarRelatorioOs(QSqlDatabase db, int estacao, int numero, bool resumida)
{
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

    auto r = std::make_unique<Relatorio>();
    r->titulo = U("Ordem de Serviço ") + QString::number(numero);
    r->papel = Papel::a4();
    r->setDados(doc.cabecalho);
    r->setParametro(QStringLiteral("pImagemMarcadagua"), imagens.marcaDagua);
    r->setParametro(QStringLiteral("pRodape"), nota.Texto(QStringLiteral("rodape_relatorio")).trimmed());
    r->setParametro(QStringLiteral("pLogo"), imagens.logo);
    r->setParametro(QStringLiteral("pNomeFantasia"), nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed());
    QString dados;
    const auto cliente = UFuncoesVendas::LerClienteCabecalho(db, h.valor(0, QStringLiteral("codigo_cliente")).toLongLong(), &dados);
    r->setParametro(QStringLiteral("pInformacoesCliente"),
                    texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente") +
                        (dados.isEmpty() ? QString() : QStringLiteral(" - ") + dados) + QChar(u'\r') +
                        UFuncoesGerais::MontaInformacoesCliente(cliente));
    r->setParametro(QStringLiteral("pInformacoesEmpresa"),
                    UFuncoesGerais::MontaInformacoesEmpresa(UFuncoesVendas::LerEmpresaCabecalho(db), false));
    const bool semMecanico = texto("codigo_mecanico").isEmpty() && texto("nome_mecanico").isEmpty();
    r->setParametro(QStringLiteral("pMecanico"),
                    semMecanico ? QString() : cfg.incluirEletricista ? QStringLiteral("Eletricista: ") : U("Mecânico: "));
    r->setParametro(QStringLiteral("pTipoAtendimento"),
                    texto("tipo_atendimento").toUpper() == QLatin1String("V") ? U("Visita Técnica") : U("Balcão"));
    for (int i = 0; i < 6; ++i) r->setParametro(QStringLiteral("pmsg%1").arg(i + 1), cfg.mensagens.value(i));

    const Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n12 = Fonte::arial(12, true);
    Banda& topo = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("DBCabecalho"), mm(60));
    const QImage logo = Imagem(imagens.logo);
    if (!logo.isNull()) topo.imagem(QStringLiteral("Logo"), QRectF(0, 0, mm(35), mm(22)), logo);
    const QImage marca = Imagem(imagens.marcaDagua);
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

    if (!resumida) {
        Banda& veiculo = faixa(*r, QStringLiteral("BandInfVeiculos"), 15, veiculos);
        const std::vector<std::pair<const char*, const char*>> cv{{"Código", "codigo"}, {"Placa", "placa"}, {"KM", "km"},
                                                                  {"Marca", "marca"},   {"Modelo", "modelo"}, {"Frota", "frota"},
                                                                  {"Renavam", "renavam"}, {"Chassi", "chassi"},
                                                                  {"Combustível", "combustivel"}};
        // the caption's box fits its longest word ("Combustível") in the band's font
        for (size_t i = 0; i < cv.size(); ++i) {
            const double x = 40.0 * double(i % 5), y = 7.0 * double(i / 5);
            veiculo.texto(QStringLiteral("LegVeiculo%1").arg(i), QRectF(mm(x), mm(y), mm(19), mm(4)), U(cv[i].first), f8);
            veiculo.campo(QStringLiteral("DtVeiculo%1").arg(i), QRectF(mm(x + 19), mm(y), mm(21), mm(4)), U(cv[i].second), f8);
        }
        Banda& obs = faixa(*r, QStringLiteral("BandObservacoes"), 20, linhaUnica(chave));
        obs.texto(QStringLiteral("LegObservacoes"), QRectF(0, 0, mm(200), mm(4.5)), U("Observações"), n9);
        (void)obs;
        Banda& equip = faixa(*r, QStringLiteral("BandEquipamentosCliente"), 20, linhaUnica(chave));
        equip.texto(QStringLiteral("LegDefeito"), QRectF(0, 0, mm(100), mm(4.5)), QStringLiteral("Defeito"), n9);
        equip.texto(QStringLiteral("LegEquipamentos"), QRectF(mm(100), 0, mm(100), mm(4.5)), U("Equipamentos"), n9);
        // the header's texts are in the master row: the bands show them by their own copy
        obs.memo(QStringLiteral("DtObservacoes"), QRectF(0, mm(5), mm(200), mm(14)),
                 texto("avaliacao_tecnica") + QStringLiteral("\n") + texto("resposta_cliente"), f8, false);
        equip.memo(QStringLiteral("DtDefeito"), QRectF(0, mm(5), mm(100), mm(14)), texto("descricao_defeito"), f8, false);
        equip.memo(QStringLiteral("DtEquipamentos"), QRectF(mm(100), mm(5), mm(100), mm(14)), texto("euipamentos_cliente"), f8,
                   false);
    }

    // The products: one name line per band unless some name needs two.
    bool nomeLongo = false;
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
    colunas(cabServicos, linhasServicos,
            {{"Código", resumida ? "Text13" : "TextCodigoServico", "DtCodigoServico", "codigo_servico", 0, 20, false},
             {"Serviço", resumida ? "Text12" : "TextNomeServico", "DtNomeServico", "nome_servico", 20, 110, false},
             {"QTD", resumida ? "Text3" : "TextQtdServico", resumida ? "DataText42" : "DTQtdServico", "qtd", 130, 20, true},
             {"Valor", resumida ? "Text45" : "TextValorServico", resumida ? "DataText58" : "DtValorServico", "valor_servico",
              150, 25, true},
             {"Total", "TextTotalServico", "DtTotalServico", "valor_total", 175, 25, true}},
            linhaTexto + 0.5, nullptr);
    if (!resumida) {
        linhasServicos.linha(QStringLiteral("VLine34"), QPointF(mm(130), 0), QPointF(mm(130), mm(linhaTexto + 0.5)), 0.5);
        linhasServicos.linha(QStringLiteral("VLine39"), QPointF(mm(150), 0), QPointF(mm(150), mm(linhaTexto + 0.5)), 0.5);
    }

    Banda& fim = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("BandTotais"), mm(49));
    fim.texto(QStringLiteral("LegTotalizadores"), QRectF(0, mm(1), mm(60), mm(4.5)), QStringLiteral("Totalizadores"), n9);
    // money in its own format: a sum joined to a caption would print as a bare number ("130")
    const auto total = [&](const char* coluna) {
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
        const QVariant v = h.valor(0, U(coluna));
        const QString t = v.isNull() ? QString() : v.canConvert<Decimal>() ? v.value<Decimal>().toString(2) : v.toString();
        return Currency::fromString(t.isEmpty() ? QStringLiteral("0") : t);
    };
    const Currency adiantado = moeda("dinheiro") + moeda("cartao");
    if (adiantado > Currency())
        fim.texto(QStringLiteral("DtAdiantamento"), QRectF(mm(100), mm(11), mm(100), mm(4.5)),
                  QStringLiteral("Adiantamento: ") + orders::slip::Valor(adiantado), n9, Alinhamento::Direita);
    for (int i = 0; i < 6; ++i)
        fim.campo(QStringLiteral("DtMensagem%1").arg(i + 1), QRectF(0, mm(17 + 4.5 * i), mm(200), mm(4.5)),
                  QStringLiteral("Param.pmsg%1").arg(i + 1), f8);
    fim.campo(QStringLiteral("Rodape"), QRectF(0, mm(45), mm(200), mm(3.5)), QStringLiteral("Param.pRodape"), f8,
              Alinhamento::Centro);
    if (!resumida) {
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
    }

    QStringList fora;
    if (!cfg.qtdServico) {
        if (resumida)
            fora << QStringLiteral("Page1.Text3") << QStringLiteral("Page1.DataText42") << QStringLiteral("Page1.Text45")
                 << QStringLiteral("Page1.DataText58") << QStringLiteral("Page1.Text14") << QStringLiteral("Page1.DataText43")
                 << QStringLiteral("Page1.Text56") << QStringLiteral("Page1.DataText44");
        else
            fora << QStringLiteral("Page1.TextQtdServico") << QStringLiteral("Page1.DTQtdServico")
                 << QStringLiteral("Page1.VLine34") << QStringLiteral("Page1.VLine39");
    }
    if (!resumida) {
        if (!cfg.garantia) fora << QStringLiteral("Page1.BandGarantia");
        if (!cfg.senhaCelular) fora << QStringLiteral("Page1.BandSenha");
        if (texto("avaliacao_tecnica").isEmpty() && texto("resposta_cliente").isEmpty())
            fora << QStringLiteral("Page1.BandObservacoes");
        if (texto("descricao_defeito").isEmpty()) fora << QStringLiteral("Page1.BandGerencia");
        if (texto("euipamentos_cliente").isEmpty() && texto("descricao_defeito").isEmpty())
            fora << QStringLiteral("Page1.BandEquipamentosCliente");
        if (!cfg.incluirMecanico) fora << QStringLiteral("Page1.BandInfVeiculos");
    }
    if (semMecanico) fora << QStringLiteral("Page1.TextMecanico") << QStringLiteral("Page1.DtCodigoMecanico");
    esconder(*r, fora);
    return r;
}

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
