#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_pendente.h"

#include "cash/contexto_caixa.h"
#include "sales/drafts/situacao_cliente.h"
#include "cash/funcoes_caixa.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "platform/pg/pgdireto.h"
#include "sales/screen/puxar_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/ui/frmlerpesobalanca.h"

#include <QRegularExpression>

#include <algorithm>

namespace TelaVenda {

namespace {

using pgdireto::Valor;
using UFuncoesGerais::ProdutoVenda;

// The item columns the screen writes, in the order of ValoresItemAberto.
const QString kColunasItemAberto = QStringLiteral(
    "codigo_produto, codigo_string, nome_produto, un, valor_un, qtd, valor_total, custo_un, aliquota, grade, lote, "
    "desconto, desconto_porc, ncm, cst_icms, cst_pis, cst_cofins, cst_ipi, codigo_cfop, cfop, pis, cofins, icms, "
    "valor_icms, tipo, ml, num_item, rateio_desconto, fp, qtd_comprimidos, valor_fp, valor_datasus, "
    "comissao_tabela_preco, nome_tabela_preco, descricao_completa_linha, numero_condicional1, pk_condicional2, "
    "pk_orcamentos2, numero_orcamentos1, puxou_orcamento, historico, numero_os1, pk_os2, comprimento, "
    "qtd_comprimento, qtd_prescrita, puxou_condicional, autorizacao, valor_paciente");
constexpr int kNumColunasItemAberto = 49;

Valor TextoOuNulo(const QString& s) { return s.isEmpty() ? Valor() : Valor(s); }
Valor InteiroOuNulo(qint64 n) { return n == 0 ? Valor() : Valor(QString::number(n)); }
Valor DecAberto(Decimal d) { return d.toShortString(); }
Valor MoedaAberta(Currency c) { return c.toString(4); }
QString SimNao(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }
QString TxtAberto(const Valor& v) { return v ? *v : QString(); }
Decimal DecLido(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
Currency MoedaLida(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
bool SimLido(const Valor& v)
{
    const QString s = TxtAberto(v).trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE");
}

std::vector<Valor> ValoresItemAberto(const ItemAberto& it)
{
    const LinhaItem& l = it.linha;
    return {InteiroOuNulo(it.codigoProduto),
            TextoOuNulo(it.codigoString),
            TextoOuNulo(it.nome.left(100)),
            TextoOuNulo(it.un.left(4)),
            DecAberto(l.valorUn),
            DecAberto(l.qtd),
            MoedaAberta(l.valorTotal),
            DecAberto(it.custoUn),
            TextoOuNulo(it.aliquota.left(2)),
            SimNao(it.grade),
            SimNao(it.lote),
            MoedaAberta(l.desconto),
            DecAberto(l.descontoPorc),
            TextoOuNulo(it.ncm),
            TextoOuNulo(it.cstIcms),
            TextoOuNulo(it.cstPis),
            TextoOuNulo(it.cstCofins),
            TextoOuNulo(it.cstIpi),
            InteiroOuNulo(it.codigoCfop),
            TextoOuNulo(it.cfop),
            DecAberto(it.pis),
            DecAberto(it.cofins),
            DecAberto(it.icms),
            MoedaAberta(it.valorIcms),
            TextoOuNulo(it.tipo.left(1)),
            DecAberto(it.ml),
            InteiroOuNulo(l.numItem),
            it.rateioDesconto ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.fp ? QStringLiteral("S") : QString()),
            DecAberto(it.qtdComprimidos),
            MoedaAberta(it.valorFp),
            MoedaAberta(it.valorDatasus),
            MoedaAberta(it.comissaoTabelaPreco),
            TextoOuNulo(it.nomeTabelaPreco),
            TextoOuNulo(it.descricaoCompleta.left(1000)),
            InteiroOuNulo(it.numeroCondicional1),
            InteiroOuNulo(it.pkCondicional2),
            InteiroOuNulo(it.pkOrcamentos2),
            InteiroOuNulo(it.numeroOrcamentos1),
            it.puxouOrcamento ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.historico.left(250)),
            InteiroOuNulo(it.numeroOs1),
            InteiroOuNulo(it.pkOs2),
            DecAberto(it.comprimento),
            DecAberto(it.qtdComprimento),
            DecAberto(it.qtdPrescrita),
            it.puxouCondicional ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.autorizacao.left(30)),
            MoedaAberta(it.valorPaciente)};
}

ItemAberto LerItemAberto(const std::vector<Valor>& l)
{
    ItemAberto it;
    int i = 0;
    it.pk = TxtAberto(l[i++]).toInt();
    it.codigoProduto = TxtAberto(l[i++]).toLongLong();
    it.codigoString = TxtAberto(l[i++]);
    it.nome = TxtAberto(l[i++]);
    it.un = TxtAberto(l[i++]);
    it.linha.valorUn = DecLido(l[i++]);
    it.linha.qtd = DecLido(l[i++]);
    it.linha.valorTotal = MoedaLida(l[i++]);
    it.custoUn = DecLido(l[i++]);
    it.aliquota = TxtAberto(l[i++]);
    it.grade = SimLido(l[i++]);
    it.lote = SimLido(l[i++]);
    it.linha.desconto = MoedaLida(l[i++]);
    it.linha.descontoPorc = DecLido(l[i++]);
    it.ncm = TxtAberto(l[i++]);
    it.cstIcms = TxtAberto(l[i++]);
    it.cstPis = TxtAberto(l[i++]);
    it.cstCofins = TxtAberto(l[i++]);
    it.cstIpi = TxtAberto(l[i++]);
    it.codigoCfop = TxtAberto(l[i++]).toInt();
    it.cfop = TxtAberto(l[i++]);
    it.pis = DecLido(l[i++]);
    it.cofins = DecLido(l[i++]);
    it.icms = DecLido(l[i++]);
    it.valorIcms = MoedaLida(l[i++]);
    it.tipo = TxtAberto(l[i++]);
    it.ml = DecLido(l[i++]);
    it.linha.numItem = TxtAberto(l[i++]).toInt();
    it.rateioDesconto = !l[i] || SimLido(l[i]);
    ++i;
    it.fp = SimLido(l[i++]);
    it.qtdComprimidos = DecLido(l[i++]);
    it.valorFp = MoedaLida(l[i++]);
    it.valorDatasus = MoedaLida(l[i++]);
    it.comissaoTabelaPreco = MoedaLida(l[i++]);
    it.nomeTabelaPreco = TxtAberto(l[i++]);
    it.descricaoCompleta = TxtAberto(l[i++]);
    it.numeroCondicional1 = TxtAberto(l[i++]).toInt();
    it.pkCondicional2 = TxtAberto(l[i++]).toInt();
    it.pkOrcamentos2 = TxtAberto(l[i++]).toInt();
    it.numeroOrcamentos1 = TxtAberto(l[i++]).toInt();
    it.puxouOrcamento = SimLido(l[i++]);
    it.historico = TxtAberto(l[i++]);
    it.numeroOs1 = TxtAberto(l[i++]).toInt();
    it.pkOs2 = TxtAberto(l[i++]).toInt();
    it.comprimento = DecLido(l[i++]);
    it.qtdComprimento = DecLido(l[i++]);
    it.qtdPrescrita = DecLido(l[i++]);
    it.puxouCondicional = SimLido(l[i++]);
    it.autorizacao = TxtAberto(l[i++]);
    it.valorPaciente = MoedaLida(l[i++]);
    return it;
}

QString Marcadores(int de, int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i) r << QStringLiteral("$%1").arg(de + i);
    return r.join(QStringLiteral(", "));
}

pgdireto::Resultado Q(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::ExecutaPreparado(db, sql, p);
}

bool DentroDaPromocao(const ProdutoVenda& p, const QDate& hoje)
{
    // An empty start sets no lower limit; an empty end closes the window.
    if (!p.fimPromocao.isValid()) return false;
    if (p.inicioPromocao.isValid() && hoje < p.inicioPromocao) return false;
    return hoje <= p.fimPromocao;
}

}  // namespace

const char* const kColunasPerfilFiscal = "f.codigo, f.cfop, f.cst_icms, f.cst_pis, f.cst_cofins, f.cst_ipi, f.icms, "
                                          "f.pis, f.cofins";

void CopiarPerfilFiscal(ItemAberto& it, const std::vector<pgdireto::Valor>& l, size_t i)
{
    it.codigoCfop = TxtAberto(l[i]).toInt();
    it.cfop = TxtAberto(l[i + 1]);
    it.cstIcms = TxtAberto(l[i + 2]);
    it.cstPis = TxtAberto(l[i + 3]);
    it.cstCofins = TxtAberto(l[i + 4]);
    it.cstIpi = TxtAberto(l[i + 5]);
    it.icms = DecLido(l[i + 6]);
    it.pis = DecLido(l[i + 7]);
    it.cofins = DecLido(l[i + 8]);
}

ParametrosVendaTela LerParametrosVendaTela(QSqlDatabase db)
{
    using UFuncoesCaixa::LinhaParametros;
    ParametrosVendaTela p;
    const LinhaParametros v = LinhaParametros::Ler(QStringLiteral("parametros_venda"), db);
    const LinhaParametros pr = LinhaParametros::Ler(QStringLiteral("parametros_produtos"), db);
    const LinhaParametros o = LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db);
    const LinhaParametros b = LinhaParametros::Ler(QStringLiteral("parametros_balanca"), db);
    const LinhaParametros g = LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db);
    const auto sim = [](const LinhaParametros& l, const char* c) {
        return l.Texto(QString::fromLatin1(c)).trimmed().toUpper() == QLatin1String("S") ||
               l.Logico(QString::fromLatin1(c));
    };
    p.linha.modo = ModoArredondamentoDe(UFuncoesCaixa::ModoArredondamentoEstacao(g));
    p.linha.iniciarDescontoPorc = sim(v, "iniciar_desconto_porc");
    p.linha.mostraDescontoProduto = sim(v, "mostra_desconto_produto");
    p.linha.totalDescontoPermitido = Decimal::fromString(v.Texto(QStringLiteral("total_desconto_permitido")));
    p.trabalharComprimento = sim(g, "trabalhar_comprimento_vendas_orcamentos");
    p.ramoAtividade = UFuncoesCaixa::Host().RamoAtividade();
    const QString tipo = v.Texto(QStringLiteral("iniciar_venda_tipo")).trimmed().toUpper();
    p.iniciarVendaTipo = tipo == QLatin1String("P") ? tipo : QStringLiteral("V");
    p.iniciarCodigoCliente = sim(v, "iniciar_codigo_cliente");
    p.iniciarCodigoVendedor = sim(v, "iniciar_codigo_vendedor");
    p.codigoCliente = v.Inteiro(QStringLiteral("codigo_cliente"));
    p.codigoVendedor = v.Inteiro(QStringLiteral("codigo_vendedor"));
    p.bloquearCliente = v.Texto(QStringLiteral("bloquear_cliente")).trimmed();
    p.modoPdv = sim(v, "modo_pdv");
    p.controlarKits = sim(v, "controlar_kits");
    p.controleVencimentoSimples = sim(v, "controle_vencimento_simples");
    p.permitirProdutoSemEstoque = sim(v, "permitir_produto_sem_estoque");
    p.permiteQtdNegativa = sim(v, "permite_qtd_negativa");
    p.pedirSenhaAlterarValorUn = sim(v, "pedir_senha_alterar_valorun");
    p.promocaoSomenteAVista = sim(v, "promocao_somente_avista");
    p.incluirProdutoAutomaticamente = sim(v, "incluir_produto_automaticamente");
    p.avisarPontoPedido = sim(pr, "avisar_ponto_pedido");
    p.avisarProdutoSemEstoque = sim(pr, "avisar_produto_sem_estoque");
    p.validarQtdUnidadeMedida = sim(pr, "validar_qtd_unidade_medida");
    p.retirarEstoqueOrcamento = sim(o, "retirar_estoque");
    p.exibirStatusDebito = sim(v, "exibir_status_debito");
    p.pesquisaSimplesCliente = v.Logico(QStringLiteral("pesquisa_simples_cliente"));
    p.mesclarTabelaPreco = sim(v, "mesclar_tabelapreco_no_produto");
    p.iniciarPedido = v.Logico(QStringLiteral("iniciar_pedido"));
    p.permiteAlterarData = v.Logico(QStringLiteral("permite_alterar_data"));
    p.pesquisaOsDocumento = v.Logico(QStringLiteral("pesquisa_os_documento"));
    p.incluirMecanico = v.Texto(QStringLiteral("incluir_mecanico")).trimmed().toUpper() == QLatin1String("S");
    p.exigeObs = v.Logico(QStringLiteral("exige_obs"));
    // 'S' unless the shop chose 'N' (a row older than the column says nothing: the default holds)
    p.avisarVendaLancada = v.Texto(QStringLiteral("avisar_venda_lancada")).trimmed().toUpper() != QLatin1String("N");
    p.focoDocumento = sim(v, "foco_documento");
    p.permitirAlterarPrecoServico = sim(v, "permitir_alterar_preco_servico");
    p.pesquisaCondicional = v.Logico(QStringLiteral("pesquisa_condicional"));
    p.travarFocoCodigo = v.Logico(QStringLiteral("travar_foco_codigo_produto"));
    p.pesquisaAvancadaProdutos = v.Logico(QStringLiteral("pesquisa_avancada_produtos"));
    p.converteCartaoFiscal = v.Logico(QStringLiteral("converte_venda_cartao_automaticamente_fiscal"));
    p.convertePixFiscal = v.Logico(QStringLiteral("converte_venda_pix_automaticamente_fiscal"));
    p.diasCarencia = v.Inteiro(QStringLiteral("dias_carencia"));
    for (int i = 0; i < 4; ++i)
        p.debitoAte[i] = Currency::fromString(g.Texto(QStringLiteral("valor_debito_ate%1").arg(i + 1)));
    if (b.Existe()) {
        const auto inteiro = [&b](const char* c, int padrao) {
            const QVariant x = b.Valor(QString::fromLatin1(c));
            return x.isNull() ? padrao : x.toInt();
        };
        p.etiqueta.identificador = inteiro("identificador_codigo_balanca", 2);
        p.etiqueta.inicioCodigo = inteiro("posicao_inicial_codigo", 2);
        p.etiqueta.tamanhoCodigo = inteiro("posicao_final_codigo", 4);
        p.etiqueta.inicioValor = inteiro("posicao_inicial_valor", 8);
        p.etiqueta.tamanhoValor = inteiro("posicao_final_valor", 5);
        p.etiqueta.tamanhoCodigoBarras = inteiro("tamanho_codigo_barras", 13);
        p.modeloBalanca = b.Texto(QStringLiteral("modelo")).trimmed();
        p.portaBalanca = b.Texto(QStringLiteral("porta")).trimmed();
        p.baudBalanca = inteiro("baud", 1);
        p.dadosBalanca = inteiro("data", 1);
        p.leiturasBalanca = inteiro("numero_leitura", 3);
        p.converterKgUn = b.Logico(QStringLiteral("converter_kg_un"));
    }
    return p;
}

VendaAberta::VendaAberta(QSqlDatabase db, int estacao) : db_(db), t_(estacao)
{
    lerPeso = [this](bool& convertido) {
        return funcoes::LerPesoBalanca(par_.modeloBalanca, par_.portaBalanca, par_.baudBalanca, par_.dadosBalanca,
                                       par_.leiturasBalanca, convertido, QString(), par_.casasQtd,
                                       par_.converterKgUn);
    };
}

VendaAberta::~VendaAberta()
{
    if (restauracao_) funcoes::RemoverRestauracaoSessao(restauracao_);
    if (reservada_) {
        try {
            UFuncoesVendas::LiberarEstacao(t_.estacao, db_);
        } catch (...) {
            // The session's end releases it too.
        }
    }
}

bool VendaAberta::Abrir()
{
    if (!reservada_) {
        if (!UFuncoesVendas::ReservarEstacao(t_.estacao, db_)) {
            funcoes::Alerta(QStringLiteral("A tela de vendas já está aberta nesta estação (%1) em outra janela ou "
                                           "outro computador.")
                                .arg(t_.estacao));
            return false;
        }
        reservada_ = true;
        // The reservation lives in the server's session: a reconnect (the server restarted, the
        // network came back) starts one without it, and another computer could open this station.
        const int estacao = t_.estacao;
        restauracao_ = funcoes::RegistrarRestauracaoSessao(db_.connectionName(), [estacao](QSqlDatabase db) {
            bool ok = false;
            try {
                ok = UFuncoesVendas::ReservarEstacao(estacao, db);
            } catch (const std::exception&) {
                return;  // the connection fell again: the next reopening tries once more
            }
            if (!ok)
                funcoes::Alerta(QStringLiteral("A tela de vendas desta estação (%1) foi aberta em outro computador "
                                               "enquanto o servidor estava fora de alcance. Feche uma das duas.")
                                    .arg(estacao));
        });
    }
    const QStringList erros = UFuncoesVendas::CriarTabelas(t_, db_);
    if (!erros.isEmpty()) {
        funcoes::Erro(erros.join(QLatin1Char('\n')));
        return false;
    }
    return PendenteDoUsuario();
}

bool VendaAberta::PendenteDoUsuario()
{
    // A sale kept at a logoff is its user's: another user neither takes it up nor drops it, unless
    // a manager releases the drop (the release logged with the drop).
    const auto p = LerVendaPendente(db_, t_.estacao);
    if (!p || p->usuario.isEmpty() ||
        p->usuario.compare(UFuncoesCaixa::Host().UsuarioNome().trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // "Não" by default: the Enter of a scan typed behind the key that opened the screen drops nothing
    if (funcoes::perguntaNao(MensagemPendenteDeOutro(*p)) && UFuncoesUsuarios::VerficaUsuarioGerente()) {
        UFuncoesUsuarios::UltimaLiberacao() = UFuncoesUsuarios::LiberacaoPendente{
            QStringLiteral("Descartar a venda guardada por ") + p->usuario, UFuncoesUsuarios::usuario_gerente()};
        descartarGuardada_ = true;
        return true;
    }
    return false;
}

void VendaAberta::carregar()
{
    itens_.clear();
    grade_.clear();
    lote_.clear();
    const auto r = Q(db_, QStringLiteral("SELECT pk, ") + kColunasItemAberto + QStringLiteral(" FROM ") + t_.vendas2 +
                              QStringLiteral(" ORDER BY num_item NULLS LAST, pk"));
    for (const auto& l : r.linhas) itens_.push_back(LerItemAberto(l));
    servicos_.clear();
    const auto sv = Q(db_, QStringLiteral("SELECT pk, COALESCE(codigo_servico, 0), servico, aliquota, COALESCE(valor, 0), "
                                          "COALESCE(custo, 0), COALESCE(valor_total, 0), COALESCE(qtd, 1), "
                                          "COALESCE(pk_orcamentos2, 0), COALESCE(numero_orcamentos1, 0), "
                                          "COALESCE(pk_os2, 0), COALESCE(numero_os1, 0) FROM ") +
                               t_.vendas6 + QStringLiteral(" WHERE codigo_servico IS NOT NULL ORDER BY pk"));
    for (const auto& l : sv.linhas)
        servicos_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toInt(), TxtAberto(l[2]), TxtAberto(l[3]),
                             MoedaLida(l[4]), MoedaLida(l[5]), MoedaLida(l[6]), DecLido(l[7]),
                             TxtAberto(l[8]).toInt(), TxtAberto(l[9]).toInt(), TxtAberto(l[10]).toInt(),
                             TxtAberto(l[11]).toInt()});
    const auto g = Q(db_, QStringLiteral("SELECT pk, codigo_produto, COALESCE(codigo_tamanho, 0), COALESCE(codigo_cor, 0), "
                                         "COALESCE(qtd, 0) FROM ") +
                              t_.grade + QStringLiteral(" ORDER BY pk"));
    for (const auto& l : g.linhas)
        grade_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toLongLong(), TxtAberto(l[2]).toInt(),
                          TxtAberto(l[3]).toInt(), TxtAberto(l[4]).toInt()});
    const auto lt = Q(db_, QStringLiteral("SELECT pk, codigo_produto, lote, COALESCE(lote_pk, 0), COALESCE(qtd, 0), "
                                          "COALESCE(entregue, false) FROM ") +
                               t_.lote + QStringLiteral(" ORDER BY pk"));
    for (const auto& l : lt.linhas)
        lote_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toLongLong(), TxtAberto(l[2]),
                         TxtAberto(l[3]).toInt(), DecLido(l[4]), SimLido(l[5])});
}

bool VendaAberta::LimparVenda()
{
    try {
        UFuncoesVendas::LimparTabelasTMP(t_, db_);
    } catch (const Exception& e) {
        funcoes::Erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + e.Message());
        return false;
    }
    esvaziar();
    return true;
}

bool VendaAberta::AbandonarVenda()
{
    try {
        funcoes::EmTransacao(db_, [&] {
            for (const ItemAberto& it : itens_)
                if (it.codigoProduto != 0) registrarExclusao(it);
            UFuncoesVendas::LimparTabelasTMP(t_, db_);
            UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
        });
    } catch (const Exception& e) {
        funcoes::Erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + e.Message());
        return false;
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
    esvaziar();
    return true;
}

bool VendaAberta::descartarPendente()
{
    try {
        const auto h = Q(db_, QStringLiteral("SELECT COALESCE(codigo_vendedor, 0), nome_vendedor, COALESCE(codigo_cliente, 0), "
                                             "nome_cliente FROM ") +
                                  t_.vendas1 + QStringLiteral(" WHERE numero = 0"));
        if (!h.vazio()) {
            cab_.codigoVendedor = TxtAberto(h.linhas[0][0]).toInt();
            cab_.nomeVendedor = TxtAberto(h.linhas[0][1]);
            cab_.codigoCliente = TxtAberto(h.linhas[0][2]).toInt();
            cab_.nomeCliente = TxtAberto(h.linhas[0][3]);
        }
        Currency total;
        for (const ItemAberto& it : itens_) total += it.linha.valorTotal;
        for (const ServicoAberto& sv : servicos_) total += sv.valorTotal;
        const QString texto = QStringLiteral("VENDA ANTERIOR NÃO FINALIZADA DESCARTADA: %1 ITEM(NS), %2 SERVIÇO(S), TOTAL R$ %3")
                                  .arg(itens_.size())
                                  .arg(servicos_.size())
                                  .arg(total.toStringBR(2, true));
        funcoes::EmTransacao(db_, [&] {
            for (const ItemAberto& it : itens_)
                if (it.codigoProduto != 0) registrarExclusao(it);
            Q(db_, QStringLiteral("INSERT INTO log (estacao, operacao, codigo_vendedor, nome_vendedor, codigo_cliente, "
                                  "nome_cliente, codigo_usuario, nome_usuario) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
              {QString::number(t_.estacao), texto, InteiroOuNulo(cab_.codigoVendedor), TextoOuNulo(cab_.nomeVendedor.left(60)),
               InteiroOuNulo(cab_.codigoCliente), TextoOuNulo(cab_.nomeCliente.left(100)),
               InteiroOuNulo(UFuncoesCaixa::Host().UsuarioId()), TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome().left(100))});
            UFuncoesVendas::LimparTabelasTMP(t_, db_);
            UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
        });
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + funcoes::MensagemErroUsuario(e));
        return false;
    }
    esvaziar();
    return true;
}

void VendaAberta::esvaziar()
{
    itens_.clear();
    grade_.clear();
    lote_.clear();
    servicos_.clear();
    cab_ = CabecalhoAberto();
    cabGravado_.clear();
    recuperada_ = false;
    mudou();
}

bool VendaAberta::IniciarVenda(bool avisar)
{
    par_ = LerParametrosVendaTela(db_);
    recuperada_ = false;
    faceLida_ = {-1, 0};
    carregar();
    // Rows without a product are left-overs of an entry never finished.
    const auto vazio = std::remove_if(itens_.begin(), itens_.end(), [](const ItemAberto& i) { return i.codigoProduto == 0; });
    if (vazio != itens_.end()) {
        Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas2 + QStringLiteral(" WHERE codigo_produto IS NULL"));
        itens_.erase(vazio, itens_.end());
    }
    if ((!itens_.empty() || !servicos_.empty()) && avisar && !descartarGuardada_ &&
        funcoes::Pergunta(QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?")))
        recuperada_ = true;
    descartarGuardada_ = false;
    if (recuperada_) {
        const auto h = Q(db_, QStringLiteral("SELECT emissao, tipo, np, COALESCE(codigo_cliente, 0), nome_cliente, "
                                             "COALESCE(codigo_vendedor, 0), nome_vendedor, obs1, COALESCE(desconto, 0), "
                                             "cpf_cnpj_cliente, obs2, obs3, obs4, placa, km, modelo, frota, "
                                             "COALESCE(codigo_veiculo, 0), COALESCE(codigo_mecanico, 0), nome_mecanico, "
                                             "COALESCE(documento, 0), COALESCE(codigo_medico, 0), nome_medico, "
                                             "COALESCE(crm_medico, 0), uf_medico, data_prescricao, complemento FROM ") +
                                  t_.vendas1 + QStringLiteral(" WHERE numero = 0"));
        if (h.vazio()) {
            novoCabecalho();
        } else {
            const auto& l = h.linhas[0];
            cab_.emissao = QDate::fromString(TxtAberto(l[0]).left(10), Qt::ISODate);
            cab_.tipo = TxtAberto(l[1]).isEmpty() ? par_.iniciarVendaTipo : TxtAberto(l[1]);
            cab_.np = TxtAberto(l[2]).isEmpty() ? QStringLiteral("P") : TxtAberto(l[2]);
            cab_.codigoCliente = TxtAberto(l[3]).toInt();
            cab_.nomeCliente = TxtAberto(l[4]);
            cab_.codigoVendedor = TxtAberto(l[5]).toInt();
            cab_.nomeVendedor = TxtAberto(l[6]);
            cab_.obs1 = TxtAberto(l[7]);
            cab_.totais.desconto = MoedaLida(l[8]);
            cab_.cpfCnpj = TxtAberto(l[9]);
            cab_.obs2 = TxtAberto(l[10]);
            cab_.obs3 = TxtAberto(l[11]);
            cab_.obs4 = TxtAberto(l[12]);
            cab_.placa = TxtAberto(l[13]);
            cab_.km = TxtAberto(l[14]);
            cab_.modelo = TxtAberto(l[15]);
            cab_.frota = TxtAberto(l[16]);
            cab_.codigoVeiculo = TxtAberto(l[17]).toInt();
            cab_.codigoMecanico = TxtAberto(l[18]).toInt();
            cab_.nomeMecanico = TxtAberto(l[19]);
            cab_.documento = TxtAberto(l[20]).toInt();
            cab_.codigoMedico = TxtAberto(l[21]).toInt();
            cab_.nomeMedico = TxtAberto(l[22]);
            cab_.crmMedico = TxtAberto(l[23]).toInt();
            cab_.ufCrm = TxtAberto(l[24]);
            cab_.dataPrescricao = QDate::fromString(TxtAberto(l[25]).left(10), Qt::ISODate);
            cab_.complemento = TxtAberto(l[26]);
            // The person type of a sale taken up follows its document's digits.
            const qsizetype digitos = QString(cab_.cpfCnpj).remove(QRegularExpression(QStringLiteral("[^0-9]"))).size();
            if (digitos >= 12) cab_.pessoa = QStringLiteral("J");
            else if (digitos >= 9) cab_.pessoa = QStringLiteral("F");
            cabGravado_ = QStringLiteral("?");  // rewritten with the recomputed totals below
            Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET numero_caixa = $1 WHERE numero = 0"),
              {QString::number(UFuncoesCaixa::vNumeroCaixa)});
        }
        // Every row goes through its rule again; only the ones that change are written.
        recuperando_ = true;
        for (ItemAberto& it : itens_) {
            // A row the programme pre-authorised keeps the total its authorisation gave it.
            if (it.autorizacao.startsWith(QStringLiteral("Pré"))) continue;
            const ResultadoPost r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), true, false});
            const bool igual = r.linha.numItem == it.linha.numItem && r.linha.valorTotal == it.linha.valorTotal &&
                               r.linha.valorUn == it.linha.valorUn && r.linha.desconto == it.linha.desconto &&
                               r.linha.descontoPorc == it.linha.descontoPorc;
            it.linha = r.linha;
            if (!igual) gravarItem(it);
        }
        recuperando_ = false;
        totalizar();
        GravarCabecalho();
    } else {
        // A new sale starts on empty tables (whatever an earlier one left); a pending sale dropped
        // here leaves its trace, as an abandoned one does.
        if (!itens_.empty() || !servicos_.empty() ? !descartarPendente() : !LimparVenda()) return false;
        novoCabecalho();
    }
    mudou();
    return recuperada_;
}

bool VendaAberta::VendedorDispensado() const
{
    if (cab_.codigoVendedor > 0) return false;
    const auto r = Q(db_, QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM vendedores)"));
    return !r.vazio() && SimLido(r.linhas[0][0]);
}

void VendaAberta::novoCabecalho()
{
    cab_ = CabecalhoAberto();
    cab_.emissao = UFuncoesCaixa::RelogioNegocio::Hoje();
    cab_.tipo = par_.iniciarVendaTipo;
    cab_.np = ModoFiscalDaNovaVenda(vSAT, vNFCe, par_.iniciarPedido);
    int vendedor = 0;
    if (UFuncoesCaixa::vCodigoVendedorCaixa >= 1) vendedor = UFuncoesCaixa::vCodigoVendedorCaixa;
    else if (par_.iniciarCodigoVendedor) vendedor = par_.codigoVendedor;
    // No seller set for the station: the one linked to the logged user, as the cash opening takes it
    // (a walk-in sale needs no seller typed where the user sells alone).
    if (vendedor <= 0 && UFuncoesCaixa::Host().UsuarioId() > 0) {
        const auto v = Q(db_, QStringLiteral("SELECT codigo FROM vendedores WHERE ucuserid = $1::integer ORDER BY codigo LIMIT 1"),
                         {QString::number(UFuncoesCaixa::Host().UsuarioId())});
        if (!v.vazio()) vendedor = TxtAberto(v.linhas[0][0]).toInt();
    }
    int cliente = par_.iniciarCodigoCliente ? par_.codigoCliente : 0;
    // No customer set for the station: the walk-in customer, the one registered as CONSUMIDOR (a cash
    // sale needs no customer typed; a credit sale to it stays refused).
    if (cliente <= 0) {
        const auto c = Q(db_, QStringLiteral("SELECT codigo FROM clientes WHERE upper(trim(nome)) = 'CONSUMIDOR' ORDER BY "
                                             "codigo LIMIT 1"));
        if (!c.vazio()) cliente = TxtAberto(c.linhas[0][0]).toInt();
    }
    // The names of the default customer and seller, in one round trip.
    const auto nomes = Q(db_, QStringLiteral("SELECT (SELECT nome FROM clientes WHERE codigo = $1::integer), "
                                             "(SELECT nome FROM vendedores WHERE codigo = $2::integer)"),
                         {QString::number(cliente), QString::number(vendedor)});
    cab_.codigoCliente = cliente;
    cab_.codigoVendedor = vendedor;
    if (!nomes.vazio()) {
        cab_.nomeCliente = cliente > 0 ? TxtAberto(nomes.linhas[0][0]) : QString();
        cab_.nomeVendedor = vendedor > 0 ? TxtAberto(nomes.linhas[0][1]) : QString();
    }
    Q(db_,
      QStringLiteral("INSERT INTO ") + t_.vendas1 +
          QStringLiteral(" (numero, numero_cfe, documento, nome_usuario, lancado, numero_caixa, estacao, turno, np, "
                         "emissao, tipo, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, sub_total, total, "
                         "desconto, desconto_porc) VALUES (0, 0, 0, $1, 'N', $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                         "0, 0, 0, 0)"),
      {TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome()), QString::number(UFuncoesCaixa::vNumeroCaixa),
       QString::number(t_.estacao), QString::number(UFuncoesCaixa::vTurno), cab_.np,
       cab_.emissao.toString(Qt::ISODate), cab_.tipo, InteiroOuNulo(cliente), TextoOuNulo(cab_.nomeCliente),
       InteiroOuNulo(vendedor), TextoOuNulo(cab_.nomeVendedor)});
    cabGravado_.clear();
    totalizar();
    GravarCabecalho();
}

void VendaAberta::GravarCabecalho()
{
    const CabecalhoTotais& t = cab_.totais;
    const std::vector<Valor> v = {cab_.tipo,
                                  cab_.np,
                                  InteiroOuNulo(cab_.codigoCliente),
                                  TextoOuNulo(cab_.nomeCliente),
                                  InteiroOuNulo(cab_.codigoVendedor),
                                  TextoOuNulo(cab_.nomeVendedor),
                                  MoedaAberta(t.subTotal),
                                  MoedaAberta(t.total),
                                  MoedaAberta(t.desconto),
                                  DecAberto(t.descontoPorc),
                                  MoedaAberta(t.subtotalDatasus),
                                  MoedaAberta(t.totalDatasus),
                                  TextoOuNulo(cab_.obs1),
                                  TextoOuNulo(cab_.cpfCnpj.left(20)),
                                  cab_.emissao.isValid() ? Valor(cab_.emissao.toString(Qt::ISODate)) : Valor(),
                                  QString::number(cab_.documento),
                                  InteiroOuNulo(cab_.codigoMedico),
                                  TextoOuNulo(cab_.nomeMedico.left(45)),
                                  InteiroOuNulo(cab_.crmMedico),
                                  TextoOuNulo(cab_.ufCrm.left(2)),
                                  cab_.dataPrescricao.isValid() ? Valor(cab_.dataPrescricao.toString(Qt::ISODate))
                                                                : Valor()};
    QStringList assinatura;
    for (const Valor& x : v) assinatura << (x ? *x : QStringLiteral("\x01"));
    const QString s = assinatura.join(QChar(0x1f));
    if (s == cabGravado_) return;
    Q(db_,
      QStringLiteral("UPDATE ") + t_.vendas1 +
          QStringLiteral(" SET tipo = $1, np = $2, codigo_cliente = $3, nome_cliente = $4, codigo_vendedor = $5, "
                         "nome_vendedor = $6, sub_total = $7, total = $8, desconto = $9, desconto_porc = $10, "
                         "subtotal_datasus = $11, total_datasus = $12, obs1 = $13, cpf_cnpj_cliente = $14, "
                         "emissao = COALESCE($15::date, emissao), documento = $16, codigo_medico = $17, nome_medico = "
                         "$18, crm_medico = $19, uf_medico = $20, data_prescricao = $21 WHERE numero = 0"),
      v);
    cabGravado_ = s;
}

void VendaAberta::gravarItem(ItemAberto& it)
{
    std::vector<Valor> v = ValoresItemAberto(it);
    if (it.pk == 0) {
        const auto r = Q(db_, QStringLiteral("INSERT INTO ") + t_.vendas2 + QStringLiteral(" (") + kColunasItemAberto +
                                  QStringLiteral(") VALUES (") + Marcadores(1, kNumColunasItemAberto) +
                                  QStringLiteral(") RETURNING pk"),
                         v);
        it.pk = TxtAberto(r.linhas.at(0).at(0)).toInt();
        return;
    }
    static const QStringList colunas = kColunasItemAberto.split(QStringLiteral(", "));
    QStringList sets;
    for (int i = 0; i < colunas.size(); ++i) sets << QStringLiteral("%1 = $%2").arg(colunas[i]).arg(i + 1);
    v.push_back(QString::number(it.pk));
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas2 + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE pk = $%1").arg(kNumColunasItemAberto + 1),
      v);
}

void VendaAberta::excluirItemBanco(const ItemAberto& it)
{
    if (it.pk == 0) return;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas2 + QStringLiteral(" WHERE pk = $1"), {QString::number(it.pk)});
}

int VendaAberta::maiorNumItem() const
{
    int m = 0;
    for (const ItemAberto& i : itens_) m = std::max(m, i.linha.numItem);
    return m;
}

void VendaAberta::totalizar()
{
    std::vector<ItemTotal> itens;
    itens.reserve(itens_.size());
    for (const ItemAberto& i : itens_)
        itens.push_back({i.linha.valorTotal, i.valorDatasus, i.linha.desconto, i.linha.descontoPorc});
    ParametrosTotais p;
    p.ramoAtividade = par_.ramoAtividade;
    p.mostraDescontoProduto = par_.linha.mostraDescontoProduto;
    p.layoutCompacto = par_.modoPdv;
    p.telaDeMesa = cab_.numeroMesa > 0;
    std::vector<Currency> servicos;
    for (const ServicoAberto& sv : servicos_) servicos.push_back(sv.valorTotal);
    TotalizaVenda(itens, servicos, p, cab_.totais);
}

void VendaAberta::mudou()
{
    if (aoMudar) aoMudar();
}

void VendaAberta::postar(ItemAberto& it)
{
    ResultadoPost r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), recuperando_, false});
    if (r.pedirGerente && UFuncoesUsuarios::VerficaUsuarioGerente())
        r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), recuperando_, true});
    it.linha = r.linha;
    DescricaoLinha d{QString::number(it.codigoProduto), it.nome, it.un, par_.linha.casasValorUn, par_.casasQtd,
                     par_.linha.iniciarDescontoPorc};
    if (const auto texto = DescricaoCompletaLinha(it.linha, d)) it.descricaoCompleta = *texto;
    gravarItem(it);
    totalizar();
    GravarCabecalho();
}

int VendaAberta::LinhaDoNumero(int numItem) const
{
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].linha.numItem == numItem) return int(i);
    return -1;
}

int VendaAberta::resolverLinha(ModoItem modo, int linhaOuNumero)
{
    switch (modo) {
    case ModoItem::Atual:
        return linhaOuNumero >= 0 && linhaOuNumero < int(itens_.size()) ? linhaOuNumero : -1;
    case ModoItem::Ultimo: return itens_.empty() ? -1 : int(itens_.size()) - 1;
    case ModoItem::PorNumero: {
        const int l = LinhaDoNumero(linhaOuNumero);
        if (l < 0) funcoes::Alerta(QStringLiteral("O Nº do item não foi encontrado, verifique!"));
        return l;
    }
    }
    return -1;
}

// ---- item entry ----

Decimal VendaAberta::precoDoProduto(const ProdutoVenda& p) const
{
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    const bool promocao = DentroDaPromocao(p, hoje);
    if (par_.ramoAtividade == 4 && p.fp) return p.precoFarmaciaPopular;
    if (cab_.tipo == QLatin1String("V")) return promocao ? p.precoPromocao : p.precoVista;
    if (cab_.tipo == QLatin1String("P")) {
        if (par_.promocaoSomenteAVista && promocao) return p.precoPromocao;
        return p.precoPrazo;
    }
    return p.precoVista;
}

std::optional<ItemAberto> VendaAberta::configurar(const ProdutoVenda& p, bool etiqueta)
{
    ItemAberto it;
    const bool pdv = par_.modoPdv;
    it.codigoString = QString::number(p.codigo);
    it.nome = p.nome;
    it.un = p.un;
    it.linha.qtd = p.qtd;
    it.codigoProduto = p.codigo;
    it.ml = p.ml;
    it.grade = !pdv && p.controlarGrade;
    it.lote = !pdv && p.controlarLote;
    it.ncm = p.ncm;
    it.rateioDesconto = p.rateioDesconto;
    it.tipo = p.tipo.isEmpty() ? QStringLiteral("P") : p.tipo;
    if (p.temPerfil) {
        it.codigoCfop = p.perfilCodigo;
        it.cfop = p.cfop;
        it.cstIcms = p.cstIcms;
        it.cstPis = p.cstPis;
        it.cstCofins = p.cstCofins;
        it.cstIpi = p.cstIpi;
        it.pis = p.pis;
        it.cofins = p.cofins;
    } else {
        it.codigoCfop = cab_.np == QLatin1String("S") ? p.perfilFiscalSat : p.perfilFiscal;
    }
    if (cab_.np == QLatin1String("S")) {
        QString faltam;
        if (it.un.trimmed().isEmpty()) faltam += QStringLiteral(" UN");
        if (it.cfop.trimmed().isEmpty()) faltam += QStringLiteral(" CFOP");
        if (it.codigoCfop == 0) faltam += QStringLiteral(" Perfil Fiscal");
        if (it.ncm.trimmed().isEmpty()) faltam += QStringLiteral(" NCM");
        if (!faltam.isEmpty())
            funcoes::Alerta(QStringLiteral("Favor Verifique os Campos") + faltam +
                            QStringLiteral(" Para prosseguir com a emissão do SAT."));
    }
    // A product priced by table takes the chosen table's price and quantity instead of its own.
    bool porTabela = false;
    if (p.usaTabelaPreco && ativarAviso) {
        const std::vector<LinhaTabelaPrecoVenda> tabelas = orders::TabelasDePreco(db_, QString::number(p.codigo));
        if (tabelas.empty()) {
            funcoes::Alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
            return std::nullopt;
        }
        const auto escolha = escolherTabelaPreco ? escolherTabelaPreco(p.codigo, tabelas) : std::nullopt;
        if (!escolha) return std::nullopt;
        porTabela = true;
        it.linha.valorUn = Decimal::fromCurrency(escolha->preco);
        it.linha.qtd = escolha->qtd;
        it.comissaoTabelaPreco = escolha->comissao;
        it.nomeTabelaPreco = escolha->tabela.left(60);
        if (par_.mesclarTabelaPreco) it.nome = (it.nome + QLatin1Char(' ') + escolha->tabela).left(100);
    }
    if (par_.ramoAtividade == 4) it.qtdComprimidos = p.qtdFracionada;
    const bool farmaciaPopular = !porTabela && par_.ramoAtividade == 4 && p.fp;
    it.fp = farmaciaPopular;
    if (!porTabela) {
        it.linha.valorUn = precoDoProduto(p);
        if (par_.ramoAtividade != 4 && precoGelado) {
            if (p.precoGelado > Decimal()) it.linha.valorUn = p.precoGelado;
            precoGelado = false;
        }
    }
    if (farmaciaPopular) {
        it.valorFp = ABNT(Fracao(it.linha.valorUn) * Fracao(it.qtdComprimidos));
        it.linha.valorTotal = it.valorFp;
    } else if (par_.ramoAtividade == 4) {
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(4, Arredondamento::HalfUp);
    } else {
        it.linha.valorTotal = ABNT(Fracao(it.linha.qtd) * Fracao(it.linha.valorUn));
    }
    if (etiqueta) {
        if (const auto valor = UFuncoesGerais::ValorDaEtiqueta(p.codigoBipe, par_.etiqueta)) {
            it.linha.valorTotal = valor->toCurrency();
            it.linha.qtd = UFuncoesVendas::CalculaQtdPeloValorTotal(it.linha.valorTotal, it.linha.valorUn,
                                                                    par_.linha.casasValorUn, par_.casasQtd,
                                                                    par_.ramoAtividade);
        }
    }
    it.custoUn = p.custo;
    if (!p.aliquota.trimmed().isEmpty()) it.aliquota = p.aliquota;
    const QString modelo = par_.modeloBalanca;
    if (!etiqueta && p.balanca && p.un.trimmed().toUpper() == QLatin1String("KG") && !modelo.isEmpty() &&
        modelo.compare(QLatin1String("Nenhum"), Qt::CaseInsensitive) != 0 && !importando) {
        bool convertido = false;
        const Decimal peso = lerPeso ? lerPeso(convertido) : Decimal();
        if (!(peso > Decimal())) return std::nullopt;
        it.linha.qtd = peso;
        if (convertido) it.un = QStringLiteral("UN");
    } else if (!etiqueta) {
        if (!it.grade && !it.lote) {
            if (it.linha.qtd.isZero()) it.linha.qtd = Decimal::fromInt(1);
        } else {
            it.linha.qtd = Decimal();
            it.linha.valorTotal = Currency();
        }
    }
    if (it.icms.isZero() && p.temPerfil) {
        it.icms = p.icms;
        it.valorIcms = (Fracao(it.linha.valorTotal) * Fracao(it.icms) / Fracao::inteiro(100)).moeda(4, Arredondamento::HalfUp);
    }
    if (farmaciaPopular) {
        const Fracao v = Fracao(it.linha.valorUn) * Fracao(it.qtdComprimidos);
        if (const auto r = ArredondaLinha(v, par_.linha.modo)) it.valorFp = *r;
    }
    return it;
}

bool VendaAberta::verificaEstoque(int linha, Decimal estoque, Decimal pontoPedido, FocoItem* foco)
{
    ItemAberto& it = itens_[size_t(linha)];
    if (par_.retirarEstoqueOrcamento && it.puxouOrcamento) return true;
    if (par_.avisarPontoPedido && ativarAviso) {
        if (estoque < pontoPedido) funcoes::Aviso(QStringLiteral("Quantidade de estoque menor que o ponto de pedido!"));
        else if (estoque == pontoPedido) funcoes::Aviso(QStringLiteral("Produto em Ponto de Pedido!"));
    }
    if (!(estoque > Decimal())) {
        if (!ativarAviso) return true;
        const bool recusa = !par_.permitirProdutoSemEstoque ||
                            (par_.avisarProdutoSemEstoque &&
                             !funcoes::Pergunta(QStringLiteral("Produto Sem Estoque. Deseja Continuar?")));
        if (recusa) {
            // A new shop's products start with no stock: the refusal says where either is changed.
            funcoes::Alerta(QStringLiteral("Produto Sem Estoque!\rLance a entrada do produto em Cadastro > Produtos > "
                                           "Entrada De Produtos, ou permita a venda sem estoque em Configurações > "
                                           "Parâmetros Movimentação (\"Permitir Produto Sem Estoque?\")."));
            excluirItemBanco(it);
            itens_.erase(itens_.begin() + linha);
            if (foco) *foco = FocoItem::Codigo;
            return false;
        }
        return true;
    }
    if (estoque < it.linha.qtd) {
        const bool recusa =
            !par_.permitirProdutoSemEstoque ||
            (par_.avisarProdutoSemEstoque &&
             !funcoes::Pergunta(QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?")));
        if (recusa) {
            funcoes::Alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque"));
            it.linha.qtd = Decimal();
            it.linha.valorTotal = Currency();
            if (foco) *foco = FocoItem::Quantidade;
        }
    }
    return true;
}

bool VendaAberta::lerEstoque(qint64 codigo, Decimal* estoque, Decimal* pontoPedido)
{
    const auto r = Q(db_, QStringLiteral("SELECT COALESCE(estoque, 0), COALESCE(ponto_pedido, 0) FROM produtos WHERE "
                                         "codigo = $1::bigint AND ativo = true"),
                     {QString::number(codigo)});
    if (r.vazio()) return false;
    *estoque = DecLido(r.linhas[0][0]);
    *pontoPedido = DecLido(r.linhas[0][1]);
    return true;
}

ResultadoItem VendaAberta::IncluirProduto(const QString& texto)
{
    ResultadoItem res;
    if (texto.trimmed().isEmpty()) return res;
    const auto achado = UFuncoesGerais::PesquisarProdutos(db_, texto.trimmed().toUpper(), par_.etiqueta,
                                                          cab_.np == QLatin1String("S"));
    if (!achado.recusa.isEmpty()) {
        funcoes::Alerta(achado.recusa);
        return res;
    }
    if (!achado.produto) {
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        return res;
    }
    const ProdutoVenda& p = *achado.produto;
    const bool etiqueta = p.origem == UFuncoesGerais::OrigemProduto::Etiqueta && p.balanca;

    // A grid or lot product has one row: its distribution is its quantity.
    if (!par_.modoPdv && (p.controlarGrade || p.controlarLote)) {
        for (size_t i = 0; i < itens_.size(); ++i) {
            if (itens_[i].codigoProduto != p.codigo) continue;
            res.linha = int(i);
            res.foco = itens_[i].grade ? FocoItem::Grade : FocoItem::Lote;
            if (p.origem == UFuncoesGerais::OrigemProduto::BarrasGrade && itens_[i].grade)
                IncluirGrade(int(i), p.tamanhoGrade, p.corGrade, 1);
            return res;
        }
    }

    std::vector<ProdutoVenda> linhas;
    if (p.tipo == QLatin1String("K") && !par_.controlarKits) {
        linhas = UFuncoesGerais::ComponentesKit(db_, p.codigo, cab_.np == QLatin1String("S"));
        for (ProdutoVenda& c : linhas) c.qtd = c.qtd * p.qtd;
    } else {
        linhas.push_back(p);
    }
    if (linhas.empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum produto vinculado ao kit."));
        return res;
    }
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    for (const ProdutoVenda& c : linhas) {
        std::optional<ItemAberto> it = configurar(c, etiqueta && linhas.size() == 1);
        if (!it) continue;  // a weight of 0: nothing entered
        if (par_.controleVencimentoSimples && c.vencimento.isValid()) {
            const qint64 dias = hoje.daysTo(c.vencimento);
            bool segue = true;
            if (dias > 0 && dias <= 30)
                segue = funcoes::perguntaSim(QStringLiteral("Faltam %1 Dias para o vencimento do produto, Deseja "
                                                            "prosseguir?")
                                                 .arg(dias));
            else if (dias < 0)
                segue = funcoes::perguntaSim(QStringLiteral("Este produto venceu dia %1, Deseja prosseguir?")
                                                 .arg(c.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
            if (!segue) continue;
        }
        itens_.push_back(*it);
        const int linha = int(itens_.size()) - 1;
        FocoItem foco = FocoItem::Codigo;
        if (!verificaEstoque(linha, c.estoque, c.pontoPedido, &foco)) {
            res.foco = foco;
            continue;
        }
        postar(itens_[size_t(linha)]);
        res.incluido = true;
        res.linha = linha;
        res.foco = foco;
        if (itens_[size_t(linha)].grade) res.foco = FocoItem::Grade;
        else if (itens_[size_t(linha)].lote) res.foco = FocoItem::Lote;
        if (p.origem == UFuncoesGerais::OrigemProduto::BarrasGrade && itens_[size_t(linha)].grade)
            IncluirGrade(linha, p.tamanhoGrade, p.corGrade, 1);
    }
    mudou();
    return res;
}

// ---- item edits ----

ResultadoItem VendaAberta::AlterarQuantidade(ModoItem modo, int linhaOuNumero, Decimal qtd)
{
    ResultadoItem res;
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return res;
    ItemAberto& it = itens_[size_t(linha)];
    res.linha = linha;
    if (it.linha.valorUn.isZero()) {
        funcoes::Alerta(QStringLiteral("Valor unitário não pode ser ZERO, verifique!"));
        return res;
    }
    if (!par_.permiteQtdNegativa && qtd.isNegative()) {
        funcoes::Alerta(QStringLiteral("Quantidade não pode ser menor que ZERO, verifique!"));
        return res;
    }
    if (it.numeroCondicional1 > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT (QTD - COALESCE(QTD_DEVOLVIDA, 0)) AS QTD FROM CONDICIONAL2 WHERE "
                                             "NUMERO = $1::integer AND PK = $2::integer"),
                         {QString::number(it.numeroCondicional1), QString::number(it.pkCondicional2)});
        if (!r.vazio() && qtd > DecLido(r.linhas[0][0])) {
            funcoes::Alerta(QStringLiteral("Quantidade superior a do condicional, adicione um novo item e coloque a "
                                           "quantidade desejada."));
            return res;
        }
    }
    UFuncoesProdutos::Configuracao cfg;
    cfg.validarQtdUnidadeMedida = par_.validarQtdUnidadeMedida;
    if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(cfg, it.un, qtd)) return res;
    it.linha.qtd = qtd;
    Decimal estoque, ponto;
    FocoItem foco = FocoItem::Codigo;
    if (lerEstoque(it.codigoProduto, &estoque, &ponto) && !verificaEstoque(linha, estoque, ponto, &foco)) {
        totalizar();
        GravarCabecalho();
        mudou();
        res.foco = foco;
        res.linha = -1;
        return res;
    }
    postar(itens_[size_t(linha)]);
    res.incluido = true;
    res.foco = foco;
    mudou();
    return res;
}

ResultadoItem VendaAberta::AlterarValorUnitario(ModoItem modo, int linhaOuNumero, Decimal valorUn)
{
    ResultadoItem res;
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return res;
    ItemAberto& it = itens_[size_t(linha)];
    res.linha = linha;
    if (valorUn.isZero()) {
        funcoes::Alerta(QStringLiteral("Valor unitário não pode ser ZERO, verifique!"));
        return res;
    }
    if (valorUn != it.linha.valorUn && par_.pedirSenhaAlterarValorUn) {
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
        const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
        UFuncoesUsuarios::LogGerente(QString::number(UFuncoesCaixa::Host().UsuarioId()) + QLatin1Char('-') +
                                         UFuncoesCaixa::Host().UsuarioLogin(),
                                     UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                     QStringLiteral("Inclusão de Vendas"),
                                     QStringLiteral("Alteração de Preço Unitário"), db_);
    }
    it.linha.valorUn = valorUn;
    if (it.custoUn > Decimal())
        it.ml = (Fracao(valorUn) * Fracao::inteiro(100) / Fracao(it.custoUn) - Fracao::inteiro(100))
                    .decimal(2, Arredondamento::ABNT);
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

bool VendaAberta::AlterarMargem(int linha, Decimal ml)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    ItemAberto& it = itens_[size_t(linha)];
    if (ml < it.ml && par_.pedirSenhaAlterarValorUn && !UFuncoesUsuarios::VerficaUsuarioGerente()) {
        mudou();
        return false;
    }
    it.ml = ml;
    it.linha.valorUn = (Fracao(it.custoUn) * (Fracao::inteiro(1) + Fracao(ml) / Fracao::inteiro(100)))
                           .decimal(2, Arredondamento::ABNT);
    postar(it);
    mudou();
    return true;
}

bool VendaAberta::AlterarPerfil(int linha, const QString& texto)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    ItemAberto& it = itens_[size_t(linha)];
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        it.codigoCfop = 1;
        gravarItem(it);
        mudou();
        return true;
    }
    bool numero = false;
    const int codigo = t.toInt(&numero);
    const auto r = numero ? Q(db_, QStringLiteral("SELECT ") + QLatin1String(kColunasPerfilFiscal) +
                                       QStringLiteral(" FROM configuracao_cfop f WHERE f.codigo = $1::integer"),
                              {QString::number(codigo)})
                          : pgdireto::Resultado();
    if (r.vazio()) {
        it.codigoCfop = 0;
        gravarItem(it);
        mudou();
        funcoes::Alerta(QStringLiteral("Perfil não encontrado!"));
        return false;
    }
    // The row's ICMS rate stays; its amounts start again.
    const Decimal icms = it.icms;
    CopiarPerfilFiscal(it, r.linhas[0], 0);
    it.icms = icms;
    it.valorIcms = Currency();
    postar(it);
    mudou();
    return true;
}

ResultadoItem VendaAberta::AlterarValorTotal(ModoItem modo, int linhaOuNumero, Currency total)
{
    ResultadoItem res;
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return res;
    ItemAberto& it = itens_[size_t(linha)];
    res.linha = linha;
    if (it.linha.valorUn.isZero()) {
        funcoes::Alerta(QStringLiteral("Valor unitário não pode ser ZERO, verifique!"));
        return res;
    }
    it.linha.valorTotal = total;
    it.linha.qtd = UFuncoesVendas::CalculaQtdPeloValorTotal(total, it.linha.valorUn, par_.linha.casasValorUn,
                                                            par_.casasQtd, par_.ramoAtividade)
                       .roundTo(4);
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

ResultadoItem VendaAberta::AplicaDescontoUnitario(ModoItem modo, int linhaOuNumero, Decimal valor)
{
    ResultadoItem res;
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return res;
    ItemAberto& it = itens_[size_t(linha)];
    res.linha = linha;
    if (par_.linha.iniciarDescontoPorc) it.linha.descontoPorc = valor;
    else it.linha.desconto = valor.toCurrency();
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

bool VendaAberta::ExcluirProduto(ModoItem modo, int linhaOuNumero)
{
    if (itens_.empty()) {
        funcoes::Alerta(QStringLiteral("Não existe produtos para excluir!"));
        return false;
    }
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return false;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir?"))) return false;
    const ItemAberto it = itens_[size_t(linha)];
    // The row, its distributions, the removal's log and a manager's release of it, together.
    funcoes::EmTransacao(db_, [&] {
        excluirItemBanco(it);
        Q(db_, QStringLiteral("DELETE FROM ") + t_.grade + QStringLiteral(" WHERE codigo_produto = $1::bigint; "),
          {QString::number(it.codigoProduto)});
        Q(db_, QStringLiteral("DELETE FROM ") + t_.lote + QStringLiteral(" WHERE codigo_produto = $1::bigint"),
          {QString::number(it.codigoProduto)});
        registrarExclusao(it);
        UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
    });
    itens_.erase(itens_.begin() + linha);
    if (modo == ModoItem::PorNumero)
        funcoes::Aviso(QStringLiteral("Item de nº %1 foi excluído com sucesso!").arg(it.linha.numItem));
    std::erase_if(grade_, [&](const LinhaGradeAberta& g) { return g.codigoProduto == it.codigoProduto; });
    std::erase_if(lote_, [&](const LinhaLoteAberta& l) { return l.codigoProduto == it.codigoProduto; });
    totalizar();
    GravarCabecalho();
    mudou();
    return true;
}

void VendaAberta::registrarExclusao(const ItemAberto& it)
{
    Q(db_, QStringLiteral("INSERT INTO logexclusoesvenda (codigo_vendedor, nome_vendedor, codigo_produto, nome_produto, "
                          "usuario, estacao) VALUES ($1, $2, $3, $4, $5, $6)"),
      {InteiroOuNulo(cab_.codigoVendedor), TextoOuNulo(cab_.nomeVendedor.left(45)), InteiroOuNulo(it.codigoProduto),
       TextoOuNulo(it.nome.left(45)), TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome().left(45)),
       QString::number(t_.estacao)});
}

void VendaAberta::ExcluirItemSemPerguntar(int linha)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    excluirItemBanco(itens_[size_t(linha)]);
    itens_.erase(itens_.begin() + linha);
    totalizar();
    GravarCabecalho();
    mudou();
}

// ---- grid and lot ----

// ---- length and programme cells ----

void VendaAberta::precoPorComprimento(int linha)
{
    ItemAberto& it = itens_[size_t(linha)];
    // The quantity rules of the quantity command (sign, unit, stock) do not apply here.
    if (it.comprimento > Decimal() && it.qtdComprimento > Decimal()) {
        it.linha.qtd = (Fracao(it.qtdComprimento) * Fracao(it.comprimento)).decimal(10, Arredondamento::ABNT);
        it.linha.valorTotal = ABNT(Fracao(it.linha.qtd) * Fracao(it.linha.valorUn));
        postar(it);
    } else {
        gravarItem(it);
    }
    mudou();
}

void VendaAberta::AlterarComprimento(int linha, Decimal comprimento)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    itens_[size_t(linha)].comprimento = comprimento;
    precoPorComprimento(linha);
}

void VendaAberta::AlterarQtdComprimento(int linha, Decimal pecas)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    itens_[size_t(linha)].qtdComprimento = pecas;
    if (par_.trabalharComprimento) {
        precoPorComprimento(linha);
        return;
    }
    gravarItem(itens_[size_t(linha)]);
    mudou();
}

void VendaAberta::AlterarQtdComprimidos(int linha, Decimal comprimidos)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    it.qtdComprimidos = comprimidos;
    if (par_.linha.modo == ModoArredondamento::Nenhum) {
        gravarItem(it);
        mudou();
        return;
    }
    if (it.fp) {
        const Fracao valor = Fracao(it.linha.valorUn) * Fracao(comprimidos);
        it.valorFp = par_.linha.modo == ModoArredondamento::Arredondamento ? ABNT(valor) : Trunca(2, valor);
    }
    postar(it);
    mudou();
}

void VendaAberta::AlterarPosologia(int linha, Decimal posologia)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    itens_[size_t(linha)].qtdPrescrita = posologia;
    gravarItem(itens_[size_t(linha)]);
}

void VendaAberta::DefinirAutorizacaoFP(int linha, const QString& autorizacao, Currency valorPaciente, Currency valorDatasus)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    it.autorizacao = autorizacao;
    it.valorPaciente = valorPaciente;
    it.valorDatasus = valorDatasus;
    if (autorizacao.startsWith(QStringLiteral("Pré"))) it.linha.valorTotal = valorPaciente + valorDatasus;
    gravarItem(it);
    totalizar();
    GravarCabecalho();
    mudou();
}

namespace {

bool foraDoProgramaFP(const ItemAberto& it) { return it.fp && !it.autorizacao.trimmed().startsWith(QStringLiteral("Pré")); }

}  // namespace

void VendaAberta::VenderForaDoProgramaFP()
{
    for (ItemAberto& it : itens_) {
        if (!foraDoProgramaFP(it)) continue;
        const auto achado = UFuncoesGerais::PesquisarProdutos(db_, QString::number(it.codigoProduto), par_.etiqueta,
                                                              cab_.np == QLatin1String("S"));
        if (!achado.produto) continue;
        UFuncoesGerais::ProdutoVenda p = *achado.produto;
        p.fp = false;
        it.fp = false;
        it.autorizacao.clear();
        it.valorPaciente = it.valorDatasus = it.valorFp = Currency();
        it.linha.valorUn = precoDoProduto(p);
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(4, Arredondamento::HalfUp);
        postar(it);
    }
    totalizar();
    GravarCabecalho();
    mudou();
}

void VendaAberta::RetirarItensNaoAutorizadosFP()
{
    for (int i = int(itens_.size()) - 1; i >= 0; --i)
        if (foraDoProgramaFP(itens_[size_t(i)])) {
            registrarExclusao(itens_[size_t(i)]);
            ExcluirItemSemPerguntar(i);
        }
}

bool VendaAberta::IncluirGrade(int linha, int tamanho, int cor, int qtd)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    const qint64 produto = itens_[size_t(linha)].codigoProduto;
    if (qtd == 0) {
        funcoes::Alerta(QStringLiteral("Selecione a quantidade desejada!"));
        return false;
    }
    if (tamanho != 0 || cor != 0) {
        const auto r = Q(db_, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_grade WHERE codigo_produto = $1::bigint "
                                             "AND ($2::integer = 0 OR codigo_tamanho = $2::integer) AND ($3::integer = 0 "
                                             "OR codigo_cor = $3::integer) ORDER BY pk LIMIT 1"),
                         {QString::number(produto), QString::number(tamanho), QString::number(cor)});
        if (r.vazio()) {
            funcoes::Alerta(QStringLiteral("Grade não cadastrada, verifique!\rImpossivel Continuar!"));
            return false;
        }
        const Decimal estoque = DecLido(r.linhas[0][0]);
        auto g = std::find_if(grade_.begin(), grade_.end(), [&](const LinhaGradeAberta& x) {
            return x.codigoProduto == produto && x.tamanho == tamanho && x.cor == cor;
        });
        const int nova = (g == grade_.end() ? 0 : g->qtd) + qtd;
        if (estoque < Decimal::fromInt(nova)) {
            funcoes::Alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!"));
            return false;
        }
        if (g == grade_.end()) {
            const auto ins = Q(db_, QStringLiteral("INSERT INTO ") + t_.grade +
                                        QStringLiteral(" (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES ($1, $2, "
                                                       "$3, $4) RETURNING pk"),
                               {QString::number(produto), InteiroOuNulo(tamanho), InteiroOuNulo(cor), QString::number(nova)});
            grade_.push_back({TxtAberto(ins.linhas.at(0).at(0)).toInt(), produto, tamanho, cor, nova});
        } else {
            Q(db_, QStringLiteral("UPDATE ") + t_.grade + QStringLiteral(" SET qtd = $1 WHERE pk = $2"),
              {QString::number(nova), QString::number(g->pk)});
            g->qtd = nova;
        }
    }
    VerificaLoteGrade(false);
    return true;
}

Decimal VendaAberta::qtdLoteNaVenda(int lotePk) const
{
    Decimal s;
    for (const LinhaLoteAberta& l : lote_)
        if (l.lotePk == lotePk) s += l.qtd;
    return s;
}

bool VendaAberta::IncluirLote(int linha, int lotePk, const QString& lote, Decimal qtd)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    if (lotePk <= 0) {
        funcoes::Alerta(QStringLiteral("Lote não foi selecionado!"));
        return false;
    }
    if (!(qtd > Decimal())) {
        funcoes::Alerta(QStringLiteral("Quantidade não foi selecionada!"));
        return false;
    }
    const qint64 produto = itens_[size_t(linha)].codigoProduto;
    const auto r = Q(db_, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_lote WHERE pk = $1::integer"),
                     {QString::number(lotePk)});
    // What this sale already takes of the lot counts with the addition.
    if (r.vazio() || DecLido(r.linhas[0][0]) < qtd + qtdLoteNaVenda(lotePk)) {
        funcoes::Alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!"));
        return false;
    }
    const auto ins = Q(db_, QStringLiteral("INSERT INTO ") + t_.lote +
                                QStringLiteral(" (codigo_produto, lote, lote_pk, qtd) VALUES ($1, $2, $3, $4) RETURNING pk"),
                       {QString::number(produto), TextoOuNulo(lote.left(20)), QString::number(lotePk),
                        qtd.toShortString()});
    lote_.push_back({TxtAberto(ins.linhas.at(0).at(0)).toInt(), produto, lote, lotePk, qtd, false});
    VerificaLoteGrade(false);
    return true;
}

void VendaAberta::MarcarLoteEntregue(int pk, bool entregue)
{
    for (LinhaLoteAberta& l : lote_) {
        if (l.pk != pk || l.entregue == entregue) continue;
        Q(db_, QStringLiteral("UPDATE ") + t_.lote + QStringLiteral(" SET entregue = $2 WHERE pk = $1"),
          {QString::number(pk), entregue ? QStringLiteral("true") : QStringLiteral("false")});
        l.entregue = entregue;
    }
}

bool VendaAberta::ExcluirGrade(int pk)
{
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir o registro selecionado ?"))) return false;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.grade + QStringLiteral(" WHERE pk = $1"), {QString::number(pk)});
    std::erase_if(grade_, [pk](const LinhaGradeAberta& g) { return g.pk == pk; });
    mudou();
    return true;
}

bool VendaAberta::ExcluirLote(int pk)
{
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir o registro selecionado ?"))) return false;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.lote + QStringLiteral(" WHERE pk = $1"), {QString::number(pk)});
    std::erase_if(lote_, [pk](const LinhaLoteAberta& l) { return l.pk == pk; });
    mudou();
    return true;
}

bool VendaAberta::VerificaLoteGrade(bool validar, QString* problema)
{
    bool alterou = false;
    for (size_t i = 0; i < itens_.size(); ++i) {
        ItemAberto& it = itens_[i];
        if (!it.grade && !it.lote) continue;
        Decimal somaGrade, somaLote;
        for (const LinhaGradeAberta& g : grade_)
            if (g.codigoProduto == it.codigoProduto) somaGrade += Decimal::fromInt(g.qtd);
        for (const LinhaLoteAberta& l : lote_)
            if (l.codigoProduto == it.codigoProduto) somaLote += l.qtd;
        if (it.grade && it.lote && validar && somaLote != somaGrade) {
            const QString texto = (somaLote < somaGrade ? QStringLiteral("Quantidade Grade superior que Lote, "
                                                                         "Verifique! Codigo\\Nome.: ")
                                                        : QStringLiteral("Quantidade Lote superior que Grade, "
                                                                         "Verifique! Codigo\\Nome.: ")) +
                                  QString::number(it.codigoProduto) + QStringLiteral(" \\ ") + it.nome;
            if (problema) *problema = texto;
            else funcoes::Alerta(texto);
            if (alterou) mudou();
            return true;
        }
        const Decimal alvo = it.grade ? somaGrade : somaLote;
        if (it.linha.qtd == alvo) continue;
        it.linha.qtd = alvo;
        Decimal estoque, ponto;
        if (!alvo.isZero() && lerEstoque(it.codigoProduto, &estoque, &ponto) &&
            !verificaEstoque(int(i), estoque, ponto, nullptr)) {
            --i;
            alterou = true;
            continue;
        }
        postar(itens_[i]);
        alterou = true;
    }
    if (alterou) {
        totalizar();
        GravarCabecalho();
        mudou();
    }
    return false;
}

// ---- header ----

void VendaAberta::AlterarTipoVenda()
{
    cab_.tipo = cab_.tipo == QLatin1String("V") ? QStringLiteral("P") : QStringLiteral("V");
    const TipoVenda tipo = cab_.tipo == QLatin1String("P") ? TipoVenda::Prazo : TipoVenda::Vista;
    if (tipo == TipoVenda::Prazo && cab_.codigoCliente > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT permitir_venda_prazo FROM clientes WHERE codigo = $1::integer"),
                         {QString::number(cab_.codigoCliente)});
        const bool permite = r.vazio() || TxtAberto(r.linhas[0][0]).trimmed().toUpper() != QLatin1String("N");
        const EscolhaTipo e = EscolheTipoVenda(tipo, true, permite);
        if (!e.alerta.isEmpty()) {
            funcoes::Alerta(e.alerta);
            cab_.tipo = QStringLiteral("V");
        }
    }
    // The lines are priced by the new type, in one read of their products.
    QStringList codigos;
    for (const ItemAberto& it : itens_)
        if (it.codigoProduto > 0 && it.pkOrcamentos2 == 0) codigos << QString::number(it.codigoProduto);
    if (!codigos.isEmpty()) {
        const auto r = Q(db_, QStringLiteral("SELECT codigo, preco_vista, preco_prazo, preco_promocao, data_inicio_promocao, "
                                             "data_fim_promocao, usa_tabela_preco FROM produtos WHERE codigo = "
                                             "ANY(string_to_array($1, ',')::bigint[])"),
                         {codigos.join(QLatin1Char(','))});
        std::map<qint64, PrecoProduto> precos;
        for (const auto& l : r.linhas) {
            PrecoProduto p;
            p.precoVista = DecLido(l[1]);
            p.precoPrazo = DecLido(l[2]);
            p.precoPromocao = DecLido(l[3]);
            p.inicioPromocao = QDate::fromString(TxtAberto(l[4]).left(10), Qt::ISODate);
            p.fimPromocao = QDate::fromString(TxtAberto(l[5]).left(10), Qt::ISODate);
            p.usaTabelaPreco = SimLido(l[6]);
            precos[TxtAberto(l[0]).toLongLong()] = p;
        }
        ParametrosRepreco rp;
        rp.linha = par_.linha;
        rp.promocaoSomenteAVista = par_.promocaoSomenteAVista;
        const TipoVenda novo = cab_.tipo == QLatin1String("P") ? TipoVenda::Prazo : TipoVenda::Vista;
        for (ItemAberto& it : itens_) {
            const auto p = precos.find(it.codigoProduto);
            if (p == precos.end() || it.pkOrcamentos2 != 0) continue;
            const LinhaItem antes = it.linha;
            it.linha = ReprecaLinha(it.linha, p->second, novo, rp, UFuncoesCaixa::RelogioNegocio::Hoje());
            if (it.linha.valorUn != antes.valorUn || it.linha.valorTotal != antes.valorTotal) postar(it);
        }
    }
    totalizar();
    GravarCabecalho();
    mudou();
}

void VendaAberta::AlterarTipoLancamento(bool sat, bool nfce)
{
    if (par_.ramoAtividade == 5) return;
    if (cab_.np != QLatin1String("P")) cab_.np = QStringLiteral("P");
    else if (sat) cab_.np = QStringLiteral("S");
    else if (nfce) cab_.np = QStringLiteral("N");
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirCliente(int codigo, const QString& nome)
{
    cab_.codigoCliente = codigo;
    cab_.nomeCliente = nome;
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirVendedor(int codigo, const QString& nome)
{
    cab_.codigoVendedor = codigo;
    cab_.nomeVendedor = nome.trimmed();
    GravarCabecalho();
    mudou();
}

bool VendaAberta::SelecionarCliente(int codigo)
{
    if (codigo <= 0) {
        DefinirCliente(0, QString());
        cab_.creditoCompra = Currency();
        return false;
    }
    const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(credito_compra, 0), pessoa, fantasia, vincula_vendedor, "
                                         "cpf, cnpj FROM clientes WHERE ativo = true AND codigo = $1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        SelecionarCliente(0);
        return false;
    }
    const auto& l = r.linhas[0];
    const orders::SituacaoCliente situacao = situacaoCliente(codigo);
    if (situacao.irregular || situacao.atrasado) {
        const QString b = par_.bloquearCliente.toUpper();
        if (b == QLatin1String("S")) {
            funcoes::Alerta(QStringLiteral("Cliente com Situação Irregular, Conta bloqueada!"));
            SelecionarCliente(0);
            return false;
        }
        if (b == QLatin1String("N") &&
            !funcoes::Pergunta(QStringLiteral("Cliente Com Situação Irregular, Deseja Continuar?"))) {
            SelecionarCliente(0);
            return false;
        }
    }
    const QString pessoa = TxtAberto(l[2]).trimmed().toUpper();
    QString nome = TxtAberto(l[0]);
    if (pessoa == QLatin1String("J")) {
        cab_.pessoa = pessoa;
        if (!TxtAberto(l[3]).trimmed().isEmpty()) nome = TxtAberto(l[3]);
        cab_.cpfCnpj = TxtAberto(l[6]);
    } else if (pessoa.isEmpty() || pessoa == QLatin1String("F")) {
        cab_.pessoa = QStringLiteral("F");
        cab_.cpfCnpj = TxtAberto(l[5]);
    }
    cab_.creditoCompra = MoedaLida(l[1]);
    const int vinculado = TxtAberto(l[4]).toInt();
    if (vinculado > 0) SelecionarVendedor(vinculado);
    DefinirCliente(codigo, nome.left(45));
    return true;
}

bool VendaAberta::SelecionarVendedor(int codigo)
{
    if (codigo <= 0) {
        DefinirVendedor(0, QString());
        return false;
    }
    const auto r = Q(db_, QStringLiteral("SELECT nome FROM vendedores WHERE codigo = $1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        funcoes::Alerta(QStringLiteral("Código Não Encontrado !"));
        return false;
    }
    DefinirVendedor(codigo, TxtAberto(r.linhas[0][0]));
    return true;
}

QString VendaAberta::LoginVendedor() const
{
    if (cab_.codigoVendedor <= 0) return {};
    const auto r = Q(db_, QStringLiteral("SELECT login FROM vendedores WHERE codigo = $1::integer"),
                     {QString::number(cab_.codigoVendedor)});
    return r.vazio() ? QString() : TxtAberto(r.linhas[0][0]).trimmed();
}

namespace {

void GravarVeiculoAberto(QSqlDatabase db, const QString& tabela, const CabecalhoAberto& c)
{
    Q(db,
      QStringLiteral("UPDATE ") + tabela +
          QStringLiteral(" SET placa = $1, km = $2, modelo = $3, frota = $4, codigo_veiculo = $5, codigo_mecanico = $6, "
                         "nome_mecanico = $7, complemento = $8 WHERE numero = 0"),
      {TextoOuNulo(c.placa.left(10)), TextoOuNulo(c.km.left(10)), TextoOuNulo(c.modelo.left(100)),
       TextoOuNulo(c.frota.left(100)), QString::number(c.codigoVeiculo), InteiroOuNulo(c.codigoMecanico),
       TextoOuNulo(c.nomeMecanico.left(60)), TextoOuNulo(c.complemento.left(15))});
}

}  // namespace

void VendaAberta::DefinirDadosVeiculo(const QString& km, const QString& modelo, const QString& frota,
                                      const QString& complemento)
{
    const QString k = km.trimmed(), m = modelo.trimmed().toUpper(), f = frota.trimmed().toUpper(),
                  c = complemento.trimmed().toUpper();
    if (k == cab_.km && m == cab_.modelo && f == cab_.frota && c == cab_.complemento) return;
    cab_.km = k;
    cab_.modelo = m;
    cab_.frota = f;
    cab_.complemento = c;
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
}

bool VendaAberta::SelecionarPlaca(const QString& placa, bool procurar)
{
    const QString p = placa.trimmed().toUpper();
    if (!procurar) {
        if (p == cab_.placa) return true;
        cab_.placa = p;
        GravarVeiculoAberto(db_, t_.vendas1, cab_);
        mudou();
        return true;
    }
    cab_.placa = p;
    cab_.km.clear();
    cab_.modelo.clear();
    cab_.frota.clear();
    cab_.codigoVeiculo = 0;
    bool aceita = true;
    if (!p.isEmpty()) {
        const auto r = Q(db_, QStringLiteral("SELECT codigo, km, modelo, frota, COALESCE(codigo_cliente, 0), nome_cliente "
                                             "FROM veiculos WHERE UPPER(placa) = $1 ORDER BY codigo LIMIT 1"),
                         {p});
        if (!r.vazio()) {
            const auto& l = r.linhas[0];
            cab_.codigoVeiculo = TxtAberto(l[0]).toInt();
            cab_.km = l[1] ? Decimal::fromString(*l[1]).toShortString() : QString();
            cab_.modelo = TxtAberto(l[2]);
            cab_.frota = TxtAberto(l[3]);
            if (const int cliente = TxtAberto(l[4]).toInt(); cliente > 0) DefinirCliente(cliente, TxtAberto(l[5]).left(45));
        } else if (!funcoes::Pergunta(QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"))) {
            cab_.placa.clear();
            aceita = false;
        }
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
    return aceita;
}

bool VendaAberta::SelecionarMecanico(int codigo)
{
    cab_.codigoMecanico = 0;
    cab_.nomeMecanico.clear();
    bool achou = codigo <= 0;
    if (codigo > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT nome FROM mecanico WHERE codigo = $1::integer"), {QString::number(codigo)});
        achou = !r.vazio();
        if (achou) {
            cab_.codigoMecanico = codigo;
            cab_.nomeMecanico = TxtAberto(r.linhas[0][0]);
        }
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
    if (!achou) funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    return achou;
}

void VendaAberta::CopiarVeiculoDaOrigem(const VeiculoOrigem& o)
{
    if (o.codigoVeiculo > 0 || !o.placa.trimmed().isEmpty()) {
        cab_.codigoVeiculo = std::max(o.codigoVeiculo, 0);
        cab_.placa = o.placa.trimmed().toUpper();
        cab_.km = o.km.trimmed();
        cab_.modelo = o.modelo.trimmed().toUpper();
        cab_.frota = o.frota.trimmed().toUpper();
    }
    if (cab_.codigoMecanico <= 0 && o.codigoMecanico > 0) {
        cab_.codigoMecanico = o.codigoMecanico;
        cab_.nomeMecanico = o.nomeMecanico.trimmed();
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
}

void VendaAberta::DefinirPessoa(const QString& pessoa)
{
    if (pessoa != QLatin1String("F") && pessoa != QLatin1String("J")) return;
    cab_.pessoa = pessoa;
    mudou();
}

bool VendaAberta::DefinirCpfCnpj(const QString& texto)
{
    const QString digitos = QString(texto).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const bool juridica = cab_.pessoa == QLatin1String("J");
    const bool valido = digitos.isEmpty() || (juridica ? funcoes::ValidaCNPJ(digitos) : funcoes::ValidaCPF(digitos));
    cab_.cpfCnpj = valido ? texto.trimmed() : QString();
    GravarCabecalho();
    mudou();
    if (!valido) funcoes::Alerta(juridica ? QStringLiteral("CNPJ inválido!") : QStringLiteral("CPF inválido!"));
    return valido;
}

int VendaAberta::StatusDebitoCliente()
{
    if (!par_.exibirStatusDebito || cab_.codigoCliente <= 0) return 0;
    if (faceLida_.first != cab_.codigoCliente) faceLida_ = {cab_.codigoCliente, situacaoCliente(cab_.codigoCliente).face};
    return faceLida_.second;
}

orders::SituacaoCliente VendaAberta::situacaoCliente(int codigo)
{
    // The desks' one rule of the customer's standing, with the sale's grace days and debt thresholds.
    orders::PoliticaCliente p;
    p.diasCarencia = par_.diasCarencia;
    p.somenteAtivos = false;
    for (int i = 0; i < 4; ++i) p.limites[i] = par_.debitoAte[i];
    const orders::SituacaoCliente s = orders::LerSituacaoCliente(db_, codigo, p, UFuncoesCaixa::RelogioNegocio::Hoje());
    faceLida_ = {codigo, s.face};
    return s;
}

OpcoesModoFiscal OpcoesDoModoFiscal(bool sat, bool nfce, int ramoAtividade)
{
    if (sat) return {{QStringLiteral("P"), QStringLiteral("S")}, ramoAtividade == 5 ? QStringLiteral("S") : QStringLiteral("P")};
    if (nfce) return {{QStringLiteral("P"), QStringLiteral("N")}, QStringLiteral("N")};
    return {{QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("N")}, QStringLiteral("P")};
}

bool VendaSegueLancada(QSqlDatabase db, int numero)
{
    const auto r = Q(db, QStringLiteral("SELECT lancado FROM vendas1 WHERE numero = $1::integer"), {QString::number(numero)});
    return !r.vazio() && r.linhas[0][0].value_or(QString()).trimmed().toUpper() == QLatin1String("S");
}

QString ModoFiscalDaNovaVenda(bool sat, bool nfce, bool iniciarPedido)
{
    if (sat && !iniciarPedido) return QStringLiteral("S");
    if (nfce && !iniciarPedido) return QStringLiteral("N");
    return QStringLiteral("P");
}

std::optional<QString> RotuloModoFiscal(const QString& np)
{
    if (np == QLatin1String("P")) return QStringLiteral("Modo não fiscal");
    if (np == QLatin1String("S")) return QStringLiteral("Modo SAT");
    if (np == QLatin1String("N")) return QStringLiteral("Modo NFCe");
    return std::nullopt;
}

void VendaAberta::DefinirModoFiscal(const QString& np)
{
    if (!OpcoesDoModoFiscal(vSAT, vNFCe, par_.ramoAtividade).opcoes.contains(np) || np == cab_.np) return;
    cab_.np = np;
    GravarCabecalho();
    mudou();
}

QString VendaAberta::ClienteConsultaSPC(QVariantMap* cliente) const
{
    if (cab_.codigoCliente <= 0) return QStringLiteral("Nenhum Cliente Selecionado Para Consulta!");
    const auto r = Q(db_, QStringLiteral("select pessoa, nascimento, cpf, cnpj, nome from clientes where codigo = $1::integer"),
                     {QString::number(cab_.codigoCliente)});
    if (r.vazio()) return QStringLiteral("Cliente não Encontrado");
    const auto digitos = [](QString t) {
        t.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        return t.trimmed();
    };
    const bool fisica = TxtAberto(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("F");
    const QString cpf = TxtAberto(r.linhas[0][2]), cnpj = TxtAberto(r.linhas[0][3]);
    if (!fisica && digitos(cnpj).isEmpty()) return QStringLiteral("CNPJ não Encontrado");
    if (fisica && digitos(cpf).isEmpty()) return QStringLiteral("CPF não Encontrado");
    // the document as stored; the birth date empty when there is none
    *cliente = {{QStringLiteral("pessoa"), fisica ? QStringLiteral("F") : QStringLiteral("J")},
                {QStringLiteral("cpf"), cpf},
                {QStringLiteral("cnpj"), cnpj},
                {QStringLiteral("nome"), TxtAberto(r.linhas[0][4])},
                {QStringLiteral("nascimento"), QDate::fromString(TxtAberto(r.linhas[0][1]).left(10), Qt::ISODate)}};
    return {};
}

bool VendaAberta::SelecionarMedico(int codigo)
{
    cab_.codigoMedico = 0;
    cab_.nomeMedico.clear();
    cab_.crmMedico = 0;
    cab_.ufCrm.clear();
    bool achou = codigo <= 0;
    if (codigo > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(crm, 0), uf FROM medicos WHERE codigo = $1::integer"),
                         {QString::number(codigo)});
        achou = !r.vazio();
        if (achou) {
            cab_.codigoMedico = codigo;
            cab_.nomeMedico = TxtAberto(r.linhas[0][0]);
            cab_.crmMedico = TxtAberto(r.linhas[0][1]).toInt();
            cab_.ufCrm = TxtAberto(r.linhas[0][2]);
            cab_.dataPrescricao = UFuncoesCaixa::RelogioNegocio::Hoje();
        }
    }
    GravarCabecalho();
    mudou();
    if (!achou) funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    return achou;
}

void VendaAberta::DefinirDataPrescricao(const QDate& data)
{
    cab_.dataPrescricao = data;
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirEmissao(const QDate& data)
{
    if (!par_.permiteAlterarData) return;
    cab_.emissao = data.isValid() ? data : UFuncoesCaixa::RelogioNegocio::Hoje();
    GravarCabecalho();
    mudou();
}

void VendaAberta::EscolherDocumento(int codigo)
{
    cab_.documento = std::max(codigo, 0);
    GravarCabecalho();
    mudou();
}

bool VendaAberta::DefinirDocumento(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const int numero = t.toInt(&ok);
    if (!ok && !t.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Documento inválido, informe somente números!"));
        EscolherDocumento(0);
        return false;
    }
    if (par_.ramoAtividade != 2 || t.isEmpty() || numero == 0) {
        EscolherDocumento(numero);
        return true;
    }
    const QString repetida = QStringLiteral("Já existe uma venda para esta OS");
    // A posted sale carrying the order, by its document or by an item brought from it. A sale posted
    // without a document carries its own number there, which says nothing of the order of that number.
    const auto vendida = Q(db_, QStringLiteral("SELECT 1 FROM vendas1 v1 WHERE v1.lancado = 'S' AND ((v1.documento = "
                                               "$1::integer AND v1.documento <> v1.numero) OR EXISTS (SELECT 1 FROM "
                                               "vendas2 v2 WHERE v2.numero = v1.numero AND v2.numero_os1 = "
                                               "$1::integer)) LIMIT 1"),
                           {QString::number(numero)});
    if (!vendida.vazio()) {
        funcoes::Alerta(repetida);
        EscolherDocumento(0);
        return false;
    }
    // "007" or "+7" is rewritten as 7 and taken up on the next pass.
    if (t != QString::number(numero)) {
        EscolherDocumento(numero);
        return false;
    }
    // An order the posting already wrote off (baixar_os 1) was sold.
    const auto baixada = Q(db_, QStringLiteral("SELECT 1 FROM os WHERE codigo = $1::integer AND baixar_os = 1"),
                           {QString::number(numero)});
    if (!baixada.vazio()) {
        funcoes::Alerta(repetida);
        EscolherDocumento(0);
        return false;
    }
    EscolherDocumento(numero);
    if (!par_.pesquisaOsDocumento) CarregaProdutosOSOtica(*this, numero);
    return true;
}

// ---- rows brought from other documents ----

int VendaAberta::AcrescentarItem(ItemAberto it, bool verificarEstoque)
{
    it.pk = 0;
    it.linha.numItem = 0;
    itens_.push_back(std::move(it));
    const int linha = int(itens_.size()) - 1;
    Decimal estoque, ponto;
    if (verificarEstoque && lerEstoque(itens_.back().codigoProduto, &estoque, &ponto) &&
        !verificaEstoque(linha, estoque, ponto, nullptr))
        return -1;
    postar(itens_[size_t(linha)]);
    mudou();
    return linha;
}

void VendaAberta::AcrescentarServico(ServicoAberto sv)
{
    sv.pk = 0;
    if (!(sv.qtd > Decimal())) sv.qtd = Decimal::fromInt(1);
    const Currency total = sv.valorTotal;
    servicos_.push_back(sv);
    ServicoAberto& s = servicos_.back();
    // The origin's total stands when the rounding mode sets none.
    if (!ArredondaLinha(Fracao(s.qtd) * Fracao(s.valor), par_.linha.modo)) s.valorTotal = total;
    gravarServico(s);
}

void VendaAberta::DefinirObservacoes(const QStringList& obs)
{
    cab_.obs1 = obs.value(0).left(96);
    cab_.obs2 = obs.value(1).left(96);
    cab_.obs3 = obs.value(2).left(96);
    cab_.obs4 = obs.value(3).left(96);
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET obs2 = $1, obs3 = $2, obs4 = $3 WHERE numero = 0"),
      {TextoOuNulo(cab_.obs2), TextoOuNulo(cab_.obs3), TextoOuNulo(cab_.obs4)});
    GravarCabecalho();
}

void VendaAberta::DefinirAgenda(int codigo, const QString& obs)
{
    cab_.codigoAgenda = codigo;
    cab_.obs1 = obs;
    cab_.tipo = par_.iniciarVendaTipo;
    cab_.pessoa = QStringLiteral("F");
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET codigo_agenda = $1 WHERE numero = 0"),
      {InteiroOuNulo(codigo)});
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirMesa(int numero, Decimal comissao, Currency adiantamento)
{
    cab_.numeroMesa = numero;
    cab_.totais.comissao = comissao;
    cab_.adiantamento = adiantamento;
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 +
               QStringLiteral(" SET numero_mesa = $1, comissao = $2, adiantamento = $3 WHERE numero = 0"),
      {QString::number(numero), DecAberto(comissao), MoedaAberta(adiantamento)});
    totalizar();
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirCargaMesa(int ultimoItem, int ultimoAdiantamento)
{
    cab_.ultimoItemMesa = ultimoItem;
    cab_.ultimoAdiantamentoMesa = ultimoAdiantamento;
}

void VendaAberta::DefinirDescontoCabecalho(Currency desconto, Decimal porc)
{
    cab_.totais.desconto = desconto;
    cab_.totais.descontoPorc = porc;
    totalizar();
    GravarCabecalho();
    mudou();
}

// ---- services ----

void VendaAberta::gravarServico(ServicoAberto& sv)
{
    const Fracao bruto = Fracao(sv.qtd) * Fracao(sv.valor);
    if (const auto v = ArredondaLinha(bruto, par_.linha.modo)) sv.valorTotal = *v;
    const std::vector<Valor> v = {QString::number(sv.codigoServico), TextoOuNulo(sv.servico.left(60)),
                                  MoedaAberta(sv.valor),    MoedaAberta(sv.custo),
                                  DecAberto(sv.qtd),        MoedaAberta(sv.valorTotal),
                                  TextoOuNulo(sv.aliquota.left(2)),
                                  InteiroOuNulo(sv.pkOrcamentos2),
                                  InteiroOuNulo(sv.numeroOrcamentos1),
                                  InteiroOuNulo(sv.pkOs2),
                                  InteiroOuNulo(sv.numeroOs1)};
    if (sv.pk == 0) {
        const auto r = Q(db_, QStringLiteral("INSERT INTO ") + t_.vendas6 +
                                  QStringLiteral(" (codigo_servico, servico, valor, custo, qtd, valor_total, aliquota, "
                                                 "pk_orcamentos2, numero_orcamentos1, pk_os2, numero_os1) VALUES ($1, $2, $3, "
                                                 "$4, $5, $6, $7, $8, $9, $10, $11) RETURNING pk"),
                         v);
        sv.pk = TxtAberto(r.linhas.at(0).at(0)).toInt();
    } else {
        std::vector<Valor> u = v;
        u.push_back(QString::number(sv.pk));
        Q(db_, QStringLiteral("UPDATE ") + t_.vendas6 +
                   QStringLiteral(" SET codigo_servico = $1, servico = $2, valor = $3, custo = $4, qtd = $5, valor_total "
                                  "= $6, aliquota = $7, pk_orcamentos2 = $8, numero_orcamentos1 = $9, pk_os2 = $10, "
                                  "numero_os1 = $11 WHERE pk = $12"),
          u);
    }
    totalizar();
    GravarCabecalho();
    mudou();
}

bool VendaAberta::IncluirServico(int codigo)
{
    const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(valor, 0), COALESCE(custo, 0) FROM servicos WHERE codigo = "
                                         "$1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    ServicoAberto sv;
    sv.codigoServico = codigo;
    sv.servico = TxtAberto(r.linhas[0][0]).toUpper();
    sv.valor = MoedaLida(r.linhas[0][1]);
    sv.custo = MoedaLida(r.linhas[0][2]);
    servicos_.push_back(sv);
    gravarServico(servicos_.back());
    return true;
}

void VendaAberta::AlterarValorServico(int linha, Currency valor)
{
    if (linha < 0 || linha >= int(servicos_.size())) return;
    servicos_[size_t(linha)].valor = valor;
    gravarServico(servicos_[size_t(linha)]);
}

void VendaAberta::AlterarQtdServico(int linha, Decimal qtd)
{
    if (linha < 0 || linha >= int(servicos_.size())) return;
    servicos_[size_t(linha)].qtd = qtd > Decimal() ? qtd : Decimal::fromInt(1);
    gravarServico(servicos_[size_t(linha)]);
}

bool VendaAberta::ExcluirServico(int linha)
{
    if (linha < 0 || linha >= int(servicos_.size())) return false;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas6 + QStringLiteral(" WHERE pk = $1"),
      {QString::number(servicos_[size_t(linha)].pk)});
    servicos_.erase(servicos_.begin() + linha);
    totalizar();
    GravarCabecalho();
    mudou();
    return true;
}

}  // namespace TelaVenda
