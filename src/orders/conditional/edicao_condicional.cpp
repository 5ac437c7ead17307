/*
 * Carries a conditional from an empty draft to its posting, keeping header and lines in the
 * station's work tables and little more than settings, address and customer standing in memory.
 * Abrir has to create and reserve the tables before Iniciar fills them. The setters then write to
 * the draft's header row, and Finalizar reads that row back, checks it, posts it and starts the
 * next entry. The item lines work from a copy of the settings, so the two are refreshed together.
 */
#include "orders/conditional/edicao_condicional.h"

#include "cash/contexto_caixa.h"
#include "orders/budgets/precos_orcamento.h"
#include "sales/posting/sql_venda.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// With no seller registered there is no code the clerk could type: the message says where to register one.
QString MensagemSemVendedor(QSqlDatabase db)
{
    const QString falta = QStringLiteral("Código Do Vendedor não informado !");
    if (!sqlv::Q(db, QStringLiteral("SELECT 1 FROM vendedores LIMIT 1")).vazio()) return falta;
    return falta + QStringLiteral("\rNão há vendedor cadastrado: cadastre um em Cadastro > Vendedores > Cadastro De "
                                  "Vendedores e informe o seu código no condicional.");
}

}  // namespace

ParametrosInclusaoCondicional ParametrosInclusaoCondicional::Ler(QSqlDatabase db, int estacao)
{
    const auto c = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_condicional"), db, estacao);
    const auto g = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao);
    // Text flags are set only by S, after trimming and upper-casing: " s " gives true, while an
    // empty text or "1" gives false.
    const auto sim = [&](const char* col) {
        return c.Texto(QString::fromLatin1(col)).trimmed().toUpper() == QLatin1String("S");
    };
    ParametrosInclusaoCondicional p;
    p.alterarPrecoUn = sim("permite_alterar_preco_un");
    p.liberarAlteracao = c.Logico(QStringLiteral("liberar_alteracao"));
    p.mostrarPrazo = c.Logico(QStringLiteral("mostrar_preco_prazo"));
    p.precoPrazo = c.Texto(QStringLiteral("preco_v_p")).trimmed().toUpper() == QLatin1String("P");
    p.incluirAutomatico = sim("incluir_produto_automaticamente");
    // This flag starts as true in the struct, so it is read only when the row has the column;
    // without it the stock warning stays on.
    if (c.Tem(QStringLiteral("avisar_produto_sem_estoque")))
        p.avisarSemEstoque = c.Logico(QStringLiteral("avisar_produto_sem_estoque"));
    p.exibirGrupos = c.Logico(QStringLiteral("exibir_grupo_produtos"));
    p.iniciarComodato = c.Logico(QStringLiteral("iniciar_comodato"));
    p.mesclarTabela = sim("mesclar_tabelapreco_no_produto");
    p.colunaPesquisa = c.Inteiro(QStringLiteral("coluna_pesquisa_padrao_produto"), 1);
    p.audioConfirmacao = c.Texto(QStringLiteral("caminho_audio_confirmacao")).trimmed();
    p.arredondamento = UFuncoesCaixa::ModoArredondamentoEstacao(g);
    // The assignment replaces the whole policy, so the overrides below have to come after it.
    p.cliente = LerPoliticaCliente(db, estacao, QStringLiteral("parametros_condicional"));
    // This desk asks about irregular customers only; it checks no overdue receivables and finds
    // inactive customers too.
    p.cliente.verificarAtraso = false;
    p.cliente.somenteAtivos = false;
    return p;
}

// Members are built in the order the class declares them, and this list depends on it: p_ reads
// sessao_.estacao after the move into sessao_, and regrasLinhas() reads both p_ and sessao_ while
// linhas_ is being built. The 0 is the numero the draft's header row is inserted with.
InclusaoCondicional::InclusaoCondicional(QSqlDatabase db, SessaoCondicional sessao, EscolhaTabelaPreco escolherTabela)
    : db_(db),
      sessao_(std::move(sessao)),
      p_(ParametrosInclusaoCondicional::Ler(db, sessao_.estacao)),
      t_(TabelasCondicional(sessao_.estacao)),
      linhas_(db, {t_.Nome(kItens), t_.Nome(kCabecalho), 0}, regrasLinhas(), std::move(escolherTabela))
{
}

// Gives linhas_ a snapshot: a later change to p_ reaches the lines only through another
// DefinirRegras, as in Iniciar.
RegrasLinhasCondicional InclusaoCondicional::regrasLinhas() const
{
    RegrasLinhasCondicional r;
    r.mostrarPrazo = p_.mostrarPrazo;
    r.precoPrazo = p_.precoPrazo;
    r.avisarSemEstoque = p_.avisarSemEstoque;
    r.mesclarTabela = p_.mesclarTabela;
    r.arredondamento = p_.arredondamento;
    r.audioConfirmacao = p_.audioConfirmacao;
    r.estacao = sessao_.estacao;
    return r;
}

// The lines keep their own interlocutor, so both have to be switched for line questions to reach
// the same screen.
void InclusaoCondicional::usarInterlocutor(platform::Interlocutor& i)
{
    quem_ = &i;
    linhas_.usarInterlocutor(i);
}

bool InclusaoCondicional::Abrir()
{
    t_.CriarTabelas(db_);
    // Zero means the draft was not obtained; another value is kept because Fechar needs it to
    // release the reservation.
    reserva_ = ReservarNaSessao(db_, t_);
    if (reserva_ == 0) interlocutor().alerta(t_.MensagemOcupado());
    return reserva_ != 0;
}

void InclusaoCondicional::Fechar()
{
    SoltarDaSessao(db_, t_, reserva_);
    reserva_ = 0;
}

// Settings are read again on each start, so a change made since the last entry applies to the next
// one, and the line rules are renewed right after them.
void InclusaoCondicional::Iniciar(bool perguntar)
{
    p_ = ParametrosInclusaoCondicional::Ler(db_, sessao_.estacao);
    linhas_.DefinirRegras(regrasLinhas());
    // The question comes up only when both a header and at least one line exist, and only a "no"
    // clears the tables here. With perguntar false, or a duplicated draft, what is in the tables
    // is kept without asking.
    if (perguntar && !duplicado_ && t_.Linhas(db_, kCabecalho) > 0 && t_.Linhas(db_, kItens) > 0 &&
        !interlocutor().pergunta(QStringLiteral("Existe um condicional que não foi finalizado, deseja recuperar?")))
        t_.Limpar(db_);
    face_ = 0;
    endereco_.clear();
    // The setters need a header row to write to, so one is inserted when the table is empty. A
    // recovered draft keeps its own type and date, which is why Finalizar compares the date with
    // today.
    if (t_.Linhas(db_, kCabecalho) == 0)
        sqlv::Q(db_,
                QStringLiteral("INSERT INTO %1 (numero, nome_usuario, lancado, emissao, tipo) VALUES (0, $1, 'S', $2::date, "
                               "$3::integer)")
                    .arg(t_.Nome(kCabecalho)),
                {sessao_.login, sessao_.hoje.toString(Qt::ISODate), p_.iniciarComodato ? QStringLiteral("1") : QStringLiteral("0")});
    Totalizar();
}

// Fields are taken by position, so the SELECT and the indexes below have to change together. With
// no header row the result is the default struct, whose blank customer code makes Finalizar stop
// at its first check.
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
    // The notes are columns 8 to 11 of the SELECT: i = 3 reads l[11], which is obs4.
    for (int i = 0; i < 4; ++i) c.obs[i] = sqlv::Txt(l[size_t(8 + i)]);
    return c;
}

void InclusaoCondicional::Tipo(int tipo)
{
    // Any value but 1 is stored as 0, so Tipo(2) writes a plain conditional.
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"tipo", QString::number(tipo == 1 ? 1 : 0)}});
}

bool InclusaoCondicional::Vendedor(const QString& texto)
{
    return GravarVendedorRascunho(db_, t_.Nome(kCabecalho), texto, interlocutor());
}

bool InclusaoCondicional::Cliente(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString cab = t_.Nome(kCabecalho);
    // Every refusal passes through here, so a failed code never leaves the previous customer's
    // name, address or face beside it.
    const auto limpar = [&] {
        GravarCampos(db_, cab, 0, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}});
        endereco_.clear();
        face_ = 0;
    };
    if (t.isEmpty()) {
        limpar();
        return false;
    }
    // The code goes through toInt, so "007" finds and later stores 7, and text that is no number
    // looks for 0.
    const auto r = sqlv::Q(db_, QStringLiteral("select nome, endereco, bairro, nome_cidade, nome_estado, numero from clientes where "
                                               "codigo = $1::integer"),
                           {QString::number(t.toInt())});
    if (r.vazio()) {
        limpar();
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    const auto& l = r.linhas[0];
    const auto campo = [&](size_t i) { return sqlv::Txt(l[i]).trimmed(); };
    // The standing is read and judged before anything is written; header, address and face change
    // to the new customer only after acceptance.
    const SituacaoCliente s = LerSituacaoCliente(db_, t.toInt(), p_.cliente, sessao_.hoje);
    if (!AceitaCliente(s, p_.cliente, interlocutor())) {
        limpar();
        return false;
    }
    GravarCampos(db_, cab, 0, {{"codigo_cliente", QString::number(t.toInt())}, {"nome_cliente", sqlv::Txt(l[0])}});
    endereco_.clear();
    // Without a street the address stays empty, even if the city is known. With all parts it reads
    // like "Rua A, Nº 10 - Bairro: Centro, Cidade - UF"; an empty part drops out with its own
    // separator.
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
    // Only the name changes; a customer code already in the header stays.
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"nome_cliente", TextoOuNulo(nome.toUpper())}});
}

void InclusaoCondicional::Observacoes(const QString (&obs)[4])
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0,
                 {{"obs1", TextoOuNulo(obs[0])}, {"obs2", TextoOuNulo(obs[1])}, {"obs3", TextoOuNulo(obs[2])},
                  {"obs4", TextoOuNulo(obs[3])}});
}

// The first check that fails decides the result, and the later ones do not run. Values come from
// the header row, so an edit counts only once its setter has written it.
FechamentoCondicional InclusaoCondicional::Finalizar(ImpressaoCondicional* impressao)
{
    const CabecalhoInclusaoCondicional c = Cabecalho();
    if (c.codigoCliente.isEmpty()) {
        interlocutor().aviso(QStringLiteral("Código Do Cliente  não informado !"));
        return FechamentoCondicional::FaltaCliente;
    }
    if (c.codigoVendedor.isEmpty()) {
        interlocutor().aviso(MensagemSemVendedor(db_));
        return FechamentoCondicional::FaltaVendedor;
    }
    if (t_.Linhas(db_, kItens) == 0) {
        interlocutor().aviso(QStringLiteral("Condicional Sem Produtos !"));
        return FechamentoCondicional::SemProdutos;
    }
    // Rounding comes before the test, so a total of 0.004 counts as no value.
    if (orcamentos::Round2(Decimal::fromCurrency(c.total)).isZero()) {
        interlocutor().aviso(QStringLiteral("Condicional Sem Valor !"));
        return FechamentoCondicional::SemValor;
    }
    // Today's date, a later one or an invalid one goes on to the posting.
    if (c.emissao.isValid() && c.emissao < sessao_.hoje) {
        // An entry resumed on a later day is dated today; the next finish posts it.
        GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"emissao", sessao_.hoje.toString(Qt::ISODate)}});
        return FechamentoCondicional::Redatado;
    }
    // Lines without a product go before the question, so they stay deleted even if the clerk then
    // declines.
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_produto IS NULL").arg(t_.Nome(kItens)));
    if (!interlocutor().pergunta(QStringLiteral("Confirmar o condicional ?"))) return FechamentoCondicional::NaoConfirmado;
    // A failed posting returns before Iniciar, leaving address, face and the duplicate flag as
    // they were.
    if (!LancarCondicional(db_, sessao_, impressao, interlocutor()).ok) return FechamentoCondicional::Falhou;
    // Has to be reset before Iniciar, which skips its recovery question while the flag is set.
    duplicado_ = false;
    Iniciar(true);
    return FechamentoCondicional::Lancado;
}

bool InclusaoCondicional::Abandonar()
{
    // Declining returns before anything is touched, so the entry continues as it was.
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente cancelar a condicional?"))) return false;
    Iniciar(true);
    return true;
}

}  // namespace orders::condicionais
