#include "orders/conditional/edicao_condicional.h"

#include "cash/contexto_caixa.h"
#include "orders/budgets/precos_orcamento.h"
#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/mensagens.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

std::optional<QString> textoCondicional(const QString& t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); }

}  // namespace

const QString kColunasItemCondicional = QStringLiteral(
    "pk, codigo_string, nome_produto, un, codigo_produto IS NOT NULL, COALESCE(qtd, 0), COALESCE(valor_un, 0), "
    "COALESCE(valor_un_prazo, 0), COALESCE(valor_total, 0), COALESCE(valor_total_prazo, 0), COALESCE(codigo_grupo, 0)");

ItemCondicional ItemCondicionalDaLinha(const std::vector<pgdireto::Valor>& l)
{
    ItemCondicional i;
    i.pk = sqlv::Int(l[0]);
    i.codigo = sqlv::Txt(l[1]);
    i.nome = sqlv::Txt(l[2]);
    i.un = sqlv::Txt(l[3]);
    i.comProduto = sqlv::Txt(l[4]) == QLatin1String("t");
    i.qtd = sqlv::Dec(l[5]);
    i.valor = sqlv::Moeda(l[6]);
    i.valorPrazo = sqlv::Moeda(l[7]);
    i.total = sqlv::Moeda(l[8]);
    i.totalPrazo = sqlv::Moeda(l[9]);
    i.grupo = sqlv::Int(l[10]);
    return i;
}

std::vector<GrupoCondicional> GruposDasLinhas(QSqlDatabase db, const QString& tabela, int numero)
{
    std::vector<GrupoCondicional> v;
    const QString onde = numero > 0 ? QStringLiteral(" AND numero = $1::integer") : QString();
    const auto r = sqlv::Q(db, QStringLiteral("SELECT 0 AS codigo_grupo, 'TODOS' AS nome_grupo, SUM(qtd) AS qtd FROM %1 WHERE "
                                              "COALESCE(qtd, 0) > 0%2 UNION SELECT codigo_grupo, nome_grupo, SUM(qtd) AS qtd FROM "
                                              "%1 WHERE COALESCE(qtd, 0) > 0%2 GROUP BY codigo_grupo, nome_grupo ORDER BY "
                                              "codigo_grupo")
                                   .arg(tabela, onde),
                           numero > 0 ? std::vector<sqlv::Valor>{QString::number(numero)} : std::vector<sqlv::Valor>{});
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]), sqlv::Dec(l[2])});
    return v;
}

ParametrosInclusaoCondicional ParametrosInclusaoCondicional::Ler(QSqlDatabase db, int estacao)
{
    const auto c = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_condicional"), db, estacao);
    const auto g = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao);
    const auto sim = [&](const char* col) {
        return c.Texto(QString::fromLatin1(col)).trimmed().toUpper() == QLatin1String("S");
    };
    ParametrosInclusaoCondicional p;
    p.alterarPrecoUn = sim("permite_alterar_preco_un");
    p.mostrarPrazo = c.Logico(QStringLiteral("mostrar_preco_prazo"));
    p.precoPrazo = c.Texto(QStringLiteral("preco_v_p")).trimmed().toUpper() == QLatin1String("P");
    p.incluirAutomatico = sim("incluir_produto_automaticamente");
    if (c.Tem(QStringLiteral("avisar_produto_sem_estoque")))
        p.avisarSemEstoque = c.Logico(QStringLiteral("avisar_produto_sem_estoque"));
    p.exibirGrupos = c.Logico(QStringLiteral("exibir_grupo_produtos"));
    p.iniciarComodato = c.Logico(QStringLiteral("iniciar_comodato"));
    p.mesclarTabela = sim("mesclar_tabelapreco_no_produto");
    p.arredondamento = g.Texto(QStringLiteral("modo_arredondamento")).trimmed().toUpper();
    p.cliente = LerPoliticaCliente(db, estacao, QStringLiteral("parametros_condicional"));
    // This desk asks about irregular customers only; it checks no overdue receivables and finds
    // inactive customers too.
    p.cliente.verificarAtraso = false;
    p.cliente.somenteAtivos = false;
    return p;
}

InclusaoCondicional::InclusaoCondicional(QSqlDatabase db, SessaoCondicional sessao, EscolhaTabelaPreco escolherTabela)
    : db_(db),
      sessao_(std::move(sessao)),
      escolher_(std::move(escolherTabela)),
      p_(ParametrosInclusaoCondicional::Ler(db, sessao_.estacao)),
      t_(TabelasCondicional(sessao_.estacao))
{
}

bool InclusaoCondicional::Abrir()
{
    t_.CriarTabelas(db_);
    reservado_ = t_.Reservar(db_);
    if (!reservado_) funcoes::Alerta(t_.MensagemOcupado());
    return reservado_;
}

void InclusaoCondicional::Fechar()
{
    if (reservado_) t_.Liberar(db_);
    reservado_ = false;
}

void InclusaoCondicional::Iniciar(bool perguntar)
{
    p_ = ParametrosInclusaoCondicional::Ler(db_, sessao_.estacao);
    if (perguntar && !duplicado_ && t_.Linhas(db_, kCabecalho) > 0 && t_.Linhas(db_, kItens) > 0 &&
        !funcoes::Pergunta(QStringLiteral("Existe um condicional que não foi finalizado, deseja recuperar?")))
        t_.Limpar(db_);
    face_ = 0;
    endereco_.clear();
    if (t_.Linhas(db_, kCabecalho) == 0)
        sqlv::Q(db_,
                QStringLiteral("INSERT INTO %1 (numero, nome_usuario, lancado, emissao, tipo) VALUES (0, $1, 'S', $2::date, "
                               "$3::integer)")
                    .arg(t_.Nome(kCabecalho)),
                {sessao_.login, sessao_.hoje.toString(Qt::ISODate), p_.iniciarComodato ? QStringLiteral("1") : QStringLiteral("0")});
    Totalizar();
}

CabecalhoInclusaoCondicional InclusaoCondicional::Cabecalho() const
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT COALESCE(tipo, 0), codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                                               "emissao, COALESCE(total, 0), COALESCE(total_prazo, 0), obs1, obs2, obs3, obs4 "
                                               "FROM %1 LIMIT 1")
                                    .arg(t_.Nome(kCabecalho)));
    CabecalhoInclusaoCondicional c;
    if (r.vazio()) return c;
    const auto& l = r.linhas[0];
    c.tipo = sqlv::Int(l[0]);
    c.codigoCliente = sqlv::Txt(l[1]);
    c.nomeCliente = sqlv::Txt(l[2]);
    c.codigoVendedor = sqlv::Txt(l[3]);
    c.nomeVendedor = sqlv::Txt(l[4]);
    c.emissao = QDate::fromString(sqlv::Txt(l[5]), Qt::ISODate);
    c.total = sqlv::Moeda(l[6]);
    c.totalPrazo = sqlv::Moeda(l[7]);
    for (int i = 0; i < 4; ++i) c.obs[i] = sqlv::Txt(l[size_t(8 + i)]);
    return c;
}

std::vector<ItemCondicional> InclusaoCondicional::Itens(int grupo) const
{
    std::vector<ItemCondicional> v;
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT %1 FROM %2 WHERE $1::integer = 0 OR codigo_grupo = $1::integer ORDER BY pk")
                               .arg(kColunasItemCondicional, t_.Nome(kItens)),
                           {QString::number(grupo)});
    for (const auto& l : r.linhas) v.push_back(ItemCondicionalDaLinha(l));
    return v;
}

std::vector<GrupoCondicional> InclusaoCondicional::Grupos() const { return GruposDasLinhas(db_, t_.Nome(kItens), 0); }

void InclusaoCondicional::Tipo(int tipo)
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"tipo", QString::number(tipo == 1 ? 1 : 0)}});
}

bool InclusaoCondicional::Vendedor(const QString& texto)
{
    return GravarVendedorRascunho(db_, t_.Nome(kCabecalho), texto);
}

bool InclusaoCondicional::Cliente(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString cab = t_.Nome(kCabecalho);
    const auto limpar = [&] {
        GravarCampos(db_, cab, 0, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}});
        endereco_.clear();
        face_ = 0;
    };
    if (t.isEmpty()) {
        limpar();
        return false;
    }
    const auto r = sqlv::Q(db_, QStringLiteral("select nome, endereco, bairro, nome_cidade, nome_estado, numero from clientes where "
                                               "codigo = $1::integer"),
                           {QString::number(t.toInt())});
    if (r.vazio()) {
        limpar();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    const auto& l = r.linhas[0];
    const auto campo = [&](size_t i) { return sqlv::Txt(l[i]).trimmed(); };
    const SituacaoCliente s = LerSituacaoCliente(db_, t.toInt(), p_.cliente, sessao_.hoje);
    if (!AceitaCliente(s, p_.cliente)) {
        limpar();
        return false;
    }
    GravarCampos(db_, cab, 0, {{"codigo_cliente", QString::number(t.toInt())}, {"nome_cliente", sqlv::Txt(l[0])}});
    endereco_.clear();
    if (!campo(1).isEmpty()) {
        endereco_ = campo(1);
        if (!campo(5).isEmpty()) endereco_ += QStringLiteral(", Nº ") + campo(5);
        if (!campo(2).isEmpty()) endereco_ += QStringLiteral(" - Bairro: ") + campo(2);
        if (!campo(3).isEmpty()) endereco_ += QStringLiteral(", ") + campo(3);
        if (!campo(4).isEmpty()) endereco_ += QStringLiteral(" - ") + campo(4);
    }
    face_ = p_.cliente.exibirStatusDebito ? s.face : 0;
    return true;
}

void InclusaoCondicional::NomeCliente(const QString& nome)
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"nome_cliente", textoCondicional(nome.toUpper())}});
}

void InclusaoCondicional::Observacoes(const QString (&obs)[4])
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0,
                 {{"obs1", textoCondicional(obs[0])}, {"obs2", textoCondicional(obs[1])}, {"obs3", textoCondicional(obs[2])},
                  {"obs4", textoCondicional(obs[3])}});
}

int InclusaoCondicional::NovoItem()
{
    return sqlv::Int(sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (qtd) VALUES (0) RETURNING pk").arg(t_.Nome(kItens))).linhas[0][0]);
}

bool InclusaoCondicional::Excluir(int pk)
{
    if (pk <= 0 || !funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer").arg(t_.Nome(kItens)), {QString::number(pk)});
    Totalizar();
    return true;
}

void InclusaoCondicional::limparLinha(int pk)
{
    GravarCampos(db_, t_.Nome(kItens), pk,
                 {{"codigo_produto", std::nullopt}, {"codigo_string", std::nullopt}, {"nome_produto", std::nullopt},
                  {"un", std::nullopt}, {"valor_un", QStringLiteral("0")}, {"custo_un", std::nullopt}, {"aliquota", std::nullopt}});
}

void InclusaoCondicional::gravarTotais(const ItemCondicional& l)
{
    const orcamentos::Arredondamento modo = orcamentos::ModoArredondamento(p_.arredondamento);
    std::vector<CampoRascunho> c;
    if (const auto t = orcamentos::R(l.qtd * Decimal::fromCurrency(l.valor), modo)) c.push_back({"valor_total", t->toString(2)});
    if (p_.mostrarPrazo)
        if (const auto t = orcamentos::R(l.qtd * Decimal::fromCurrency(l.valorPrazo), modo))
            c.push_back({"valor_total_prazo", t->toString(2)});
    GravarCampos(db_, t_.Nome(kItens), l.pk, c);
}

bool InclusaoCondicional::Produto(int pk, const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    const QString itens = t_.Nome(kItens);
    if (t.isEmpty()) {
        limparLinha(pk);
        Totalizar();
        return false;
    }
    QString codigo = t;
    bool digitos = false;
    t.toLongLong(&digitos);
    if (!digitos) {
        // A reference stands for its product's code.
        const auto r = sqlv::Q(db_, QStringLiteral("select codigo from produtos where referencia1 = $1 and ativo = true"), {t});
        codigo = r.vazio() ? QString() : sqlv::Txt(r.linhas[0][0]);
    }
    const auto r = codigo.isEmpty()
                       ? pgdireto::Resultado{}
                       : sqlv::Q(db_, QStringLiteral("select codigo, nome, un, COALESCE(custo, 0), COALESCE(preco_vista, 0), "
                                                     "COALESCE(preco_prazo, 0), aliquota, COALESCE(estoque, 0), codigo_grupo, "
                                                     "grupo, COALESCE(usa_tabela_preco, '') from produtos where codigo = "
                                                     "$1::bigint and ativo = true"),
                                 {codigo});
    if (r.vazio()) {
        limparLinha(pk);
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        Totalizar();
        return false;
    }
    const auto& l = r.linhas[0];
    const QString usaTabela = sqlv::Txt(l[10]).trimmed().toUpper();
    if (p_.avisarSemEstoque && !(sqlv::Dec(l[7]) > Decimal()) &&
        !funcoes::Pergunta(QStringLiteral("Produto sem estoque, deseja continuar?"))) {
        GravarCampos(db_, itens, pk, {{"codigo_string", std::nullopt}});
        return false;
    }
    const auto repetido = sqlv::Q(db_, QStringLiteral("SELECT 1 FROM %1 WHERE codigo_produto = $1::bigint AND pk <> $2::integer").arg(itens),
                                  {codigo, QString::number(pk)});
    if (!repetido.vazio() && usaTabela == QLatin1String("N")) {
        funcoes::Alerta(QStringLiteral("Produto já foi adicionado!"));
        if (!funcoes::Pergunta(QStringLiteral("Deseja adicionar novamente?"))) {
            sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer").arg(itens), {QString::number(pk)});
            Totalizar();
            return false;
        }
    }
    ItemCondicional it;
    it.pk = pk;
    it.qtd = Decimal::fromInt(1);
    QString nome = sqlv::Txt(l[1]);
    std::vector<CampoRascunho> extra;
    if (usaTabela != QLatin1String("S")) {
        if (p_.mostrarPrazo) {
            it.valor = sqlv::Moeda(l[4]);
            it.valorPrazo = sqlv::Moeda(l[5]);
        } else {
            it.valor = p_.precoPrazo ? sqlv::Moeda(l[5]) : sqlv::Moeda(l[4]);
        }
    } else {
        const std::vector<LinhaTabelaPreco> tabelas = TabelasDePreco(db_, codigo);
        if (tabelas.empty())
            funcoes::Alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
        const auto escolha = tabelas.empty() || !escolher_ ? std::nullopt : escolher_(tabelas);
        if (!escolha) {
            sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer").arg(itens), {QString::number(pk)});
            Totalizar();
            return false;
        }
        it.valor = escolha->preco;
        it.qtd = escolha->qtd;
        extra.push_back({"comissao_tabela_preco", escolha->comissao.toString(4)});
        extra.push_back({"nome_tabela_preco", escolha->tabela});
        if (p_.mesclarTabela) nome += QStringLiteral(" ") + escolha->tabela;
    }
    const QString grupo = sqlv::Txt(l[9]).trimmed();
    std::vector<CampoRascunho> c{{"codigo_produto", codigo},
                                 {"codigo_string", sqlv::Txt(l[0])},
                                 {"nome_produto", nome},
                                 {"qtd", it.qtd.toShortString()},
                                 {"un", sqlv::Txt(l[2])},
                                 {"custo_un", sqlv::Txt(l[3])},
                                 {"codigo_grupo", l[8]},
                                 {"nome_grupo", grupo.isEmpty() ? QStringLiteral("SEM GRUPO") : grupo},
                                 {"valor_un", it.valor.toString(4)},
                                 {"valor_un_prazo", it.valorPrazo.toString(4)}};
    if (!sqlv::Txt(l[6]).trimmed().isEmpty()) c.push_back({"aliquota", sqlv::Txt(l[6]).trimmed()});
    c.insert(c.end(), extra.begin(), extra.end());
    GravarCampos(db_, itens, pk, c);
    gravarTotais(it);
    Totalizar();
    return true;
}

bool InclusaoCondicional::Quantidade(int pk, std::optional<Decimal> q)
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE pk = $1::integer").arg(kColunasItemCondicional, t_.Nome(kItens)),
                           {QString::number(pk)});
    if (r.vazio()) return false;
    ItemCondicional it = ItemCondicionalDaLinha(r.linhas[0]);
    const Decimal nova = q.value_or(Decimal());
    const auto e = sqlv::Q(db_, QStringLiteral("select COALESCE(estoque, 0) from produtos where codigo = $1::bigint and ativo = true"),
                           {it.comProduto ? it.codigo : QStringLiteral("0")});
    const Decimal estoque = e.vazio() ? Decimal() : sqlv::Dec(e.linhas[0][0]);
    if (nova > estoque && !funcoes::Pergunta(QStringLiteral("Quantidade maior que a de estoque do Produto, deseja continuar ?")))
        return false;
    if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(UFuncoesProdutos::LerConfiguracao(db_, sessao_.estacao), it.un, nova))
        return false;
    it.qtd = nova;
    GravarCampos(db_, t_.Nome(kItens), pk, {{"qtd", nova.toShortString()}});
    gravarTotais(it);
    Totalizar();
    return true;
}

void InclusaoCondicional::Preco(int pk, std::optional<Decimal> v, bool prazo)
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE pk = $1::integer").arg(kColunasItemCondicional, t_.Nome(kItens)),
                           {QString::number(pk)});
    if (r.vazio()) return;
    ItemCondicional it = ItemCondicionalDaLinha(r.linhas[0]);
    const Currency preco = v.value_or(Decimal()).toCurrency();
    (prazo ? it.valorPrazo : it.valor) = preco;
    const orcamentos::Arredondamento modo = orcamentos::ModoArredondamento(p_.arredondamento);
    std::vector<CampoRascunho> c{{prazo ? "valor_un_prazo" : "valor_un", preco.toString(4)}};
    // Only the matching line total follows.
    if (const auto t = orcamentos::R(it.qtd * Decimal::fromCurrency(preco), modo))
        c.push_back({prazo ? "valor_total_prazo" : "valor_total", t->toString(2)});
    GravarCampos(db_, t_.Nome(kItens), pk, c);
    Totalizar();
}

void InclusaoCondicional::NomeProduto(int pk, const QString& nome)
{
    GravarCampos(db_, t_.Nome(kItens), pk, {{"nome_produto", textoCondicional(nome)}});
}

void InclusaoCondicional::Totalizar()
{
    sqlv::Q(db_, QStringLiteral("UPDATE %1 SET total = s.total, total_prazo = s.total_prazo FROM (SELECT SUM(COALESCE(valor_total, 0)) "
                                "AS total, SUM(COALESCE(valor_total_prazo, 0)) AS total_prazo FROM %2) s")
                     .arg(t_.Nome(kCabecalho), t_.Nome(kItens)));
}

FechamentoCondicional InclusaoCondicional::Finalizar(ImpressaoCondicional* impressao)
{
    const CabecalhoInclusaoCondicional c = Cabecalho();
    if (c.codigoCliente.isEmpty()) {
        funcoes::Aviso(QStringLiteral("Código Do Cliente  não informado !"));
        return FechamentoCondicional::FaltaCliente;
    }
    if (c.codigoVendedor.isEmpty()) {
        funcoes::Aviso(QStringLiteral("Código Do Vendedorinão informado !"));
        return FechamentoCondicional::FaltaVendedor;
    }
    if (t_.Linhas(db_, kItens) == 0) {
        funcoes::Aviso(QStringLiteral("Condicional Sem Produtos !"));
        return FechamentoCondicional::SemProdutos;
    }
    if (orcamentos::Round2(Decimal::fromCurrency(c.total)).isZero()) {
        funcoes::Aviso(QStringLiteral("Condicional Sem Valor !"));
        return FechamentoCondicional::SemValor;
    }
    if (c.emissao.isValid() && c.emissao < sessao_.hoje) {
        // An entry resumed on a later day is dated today; the next finish posts it.
        GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"emissao", sessao_.hoje.toString(Qt::ISODate)}});
        return FechamentoCondicional::Redatado;
    }
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_produto IS NULL").arg(t_.Nome(kItens)));
    if (!funcoes::Pergunta(QStringLiteral("Confirmar o condicional ?"))) return FechamentoCondicional::NaoConfirmado;
    if (!LancarCondicional(db_, sessao_, impressao).ok) return FechamentoCondicional::Falhou;
    duplicado_ = false;
    Iniciar(true);
    return FechamentoCondicional::Lancado;
}

bool InclusaoCondicional::Abandonar()
{
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente cancelar a condicional?"))) return false;
    Iniciar(true);
    return true;
}

}  // namespace orders::condicionais
