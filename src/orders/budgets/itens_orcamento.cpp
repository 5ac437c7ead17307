#include "orders/budgets/itens_orcamento.h"

#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

std::optional<QString> valorGuardado(Currency c) { return c.toString(2); }

// Open and unsold, as the header stands now (under a shared lock when `travar`).
bool abertoNoBanco(QSqlDatabase db, int numero, bool travar)
{
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(lancado, ''), COALESCE(venda, '') FROM orcamentos1 WHERE numero = "
                                          "$1::integer") +
                               (travar ? QStringLiteral(" FOR SHARE") : QString()),
                           {QString::number(numero)});
    return !r.vazio() && sqlv::Txt(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("N") &&
           sqlv::Txt(r.linhas[0][1]).trimmed().toUpper() == QLatin1String("N");
}

}  // namespace

ItensOrcamento::ItensOrcamento(QSqlDatabase db, int numero, int estacao, EscolhaTabelaPreco escolherTabela,
                               std::function<bool()> liberarGerente)
    : db_(db),
      numero_(numero),
      escolher_(std::move(escolherTabela)),
      liberar_(std::move(liberarGerente)),
      p_(ParametrosInclusaoOrcamento::Ler(db, estacao))
{
    if (!liberar_) liberar_ = [] { return UFuncoesUsuarios::VerficaUsuarioGerente(); };
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(db, estacao);
    modo_ = ModoArredondamento(cfg.modoArredondamento);
    alteravel_ = cfg.liberarAlteracao && abertoNoBanco(db, numero, false);
}

bool ItensOrcamento::alterar(const std::function<void()>& escrita)
{
    if (!alteravel_) return false;
    // Lines changed once the budget was finalised would give back at its reversal what the
    // finalisation never took: the header is held shared while they are written, so a finalisation
    // or a sale elsewhere waits for the write, or has gone through and refuses it.
    // An open budget whose lines still hold the stock its finalisation took (the sale that took it
    // was reversed, which opens the budget and leaves the stock with it) is not changed: a line
    // deleted or changed there would never give back what it holds. Its finalisation and reversal
    // give the stock back and leave it open for changes.
    bool aberto = false, retem = false;
    funcoes::EmTransacao(
        db_,
        [&] {
            aberto = abertoNoBanco(db_, numero_, true);
            retem = aberto && !sqlv::Q(db_,
                                       QStringLiteral("SELECT 1 FROM orcamentos2 WHERE numero = $1::integer AND "
                                                      "baixou_estoque LIMIT 1"),
                                       {QString::number(numero_)})
                                   .vazio();
            if (aberto && !retem) escrita();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    if (aberto && !retem) return true;
    alteravel_ = false;
    if (retem) {
        interlocutor().alerta(QStringLiteral("O orçamento nº %1 ainda retém o estoque dos seus produtos (a venda que o levou "
                                             "foi estornada): finalize-o e estorne-o na manutenção de orçamentos para "
                                             "alterá-lo.")
                                  .arg(numero_));
        return false;
    }
    interlocutor().alerta(
        QStringLiteral("O orçamento nº %1 foi finalizado em outra tela; seus produtos e serviços não podem mais ser alterados.")
            .arg(numero_));
    return false;
}

std::vector<ItemOrcamento> ItensOrcamento::Itens() const
{
    std::vector<ItemOrcamento> v;
    for (const auto& l : sqlv::Q(db_, QStringLiteral("SELECT %1 FROM orcamentos2 w WHERE numero = $1::integer ORDER BY pk")
                                          .arg(ColunasItemOrcamento(QStringLiteral("codigo_produto::text"))),
                                 {QString::number(numero_)})
                             .linhas)
        v.push_back(ItemOrcamentoDaLinha(l));
    return v;
}

std::vector<ServicoOrcamento> ItensOrcamento::Servicos() const
{
    std::vector<ServicoOrcamento> v;
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT pk, codigo_servico::text, nome_servico, COALESCE(qtd, 0), COALESCE(valor_un, 0), "
                                               "COALESCE(valor_total, 0) FROM orcamentos3 WHERE numero = $1::integer ORDER BY pk"),
                           {QString::number(numero_)});
    for (const auto& l : r.linhas)
        v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]), sqlv::Txt(l[2]), sqlv::Dec(l[3]), sqlv::Moeda(l[4]), sqlv::Moeda(l[5])});
    return v;
}

std::optional<ItemOrcamento> ItensOrcamento::linha(int pk, bool travar) const
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT %1 FROM orcamentos2 w WHERE numero = $1::integer AND pk = $2::integer%2")
                                    .arg(ColunasItemOrcamento(QStringLiteral("codigo_produto::text")),
                                         travar ? QStringLiteral(" FOR UPDATE OF w") : QString()),
                           {QString::number(numero_), QString::number(pk)});
    if (r.vazio()) return std::nullopt;
    return ItemOrcamentoDaLinha(r.linhas[0]);
}

ItemOrcamento ItensOrcamento::item(int pk) const
{
    if (auto l = linha(pk)) return *l;
    throw ERascunho(QStringLiteral("A linha do orçamento não existe mais."));
}

int ItensOrcamento::linhaOuNova(const QString& tabela, int pk)
{
    // held until the write commits, so the closing of another dialog does not take it meanwhile
    if (!sqlv::Q(db_, QStringLiteral("SELECT 1 FROM %1 WHERE numero = $1::integer AND pk = $2::integer FOR UPDATE").arg(tabela),
                 {QString::number(numero_), QString::number(pk)})
             .vazio())
        return pk;
    return sqlv::Int(sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (numero, qtd) VALUES ($1::integer, 1) RETURNING pk").arg(tabela),
                             {QString::number(numero_)})
                         .linhas[0][0]);
}

std::vector<CampoRascunho> ItensOrcamento::campos(const ItemOrcamento& l)
{
    return {{"qtd", l.qtd.toShortString()},          {"ml", valorGuardado(l.ml)},
            {"valor_un_vista", valorGuardado(l.vista)}, {"valor_un_prazo", valorGuardado(l.prazo)},
            {"valor_total_vista", valorGuardado(l.totalVista)}, {"valor_total_prazo", valorGuardado(l.totalPrazo)}};
}

void ItensOrcamento::gravar(const ItemOrcamento& l) { GravarCampos(db_, QStringLiteral("orcamentos2"), l.pk, campos(l)); }

void ItensOrcamento::editar(int pk, const std::function<void(ItemOrcamento&)>& mudar)
{
    // a barcode read into a quantity or a price: named by its field, before the write's lock, not the
    // server's overflow
    ItemOrcamento prova = item(pk);
    if (!TotalCabeNaMoeda(db_, QStringLiteral("orcamentos2"), "valor_total_vista", interlocutor(), [&] { mudar(prova); }))
        return;
    if (!CamposCabem(db_, QStringLiteral("orcamentos2"), campos(prova), RotuloDaLinhaOrcamento, interlocutor())) return;
    // made again over the line held until the write commits: the figures another station wrote into
    // it since the read (a price, the quantity) stay, the totals made over them
    alterar([&] {
        auto l = linha(pk, true);
        if (!l) throw ERascunho(QStringLiteral("A linha do orçamento não existe mais."));
        mudar(*l);
        gravar(*l);
    });
}

int ItensOrcamento::novaLinha(const QString& tabela)
{
    int pk = 0;
    alterar([&] {
        pk = sqlv::Int(sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (numero, qtd) VALUES ($1::integer, 1) RETURNING pk").arg(tabela),
                               {QString::number(numero_)})
                           .linhas[0][0]);
    });
    return pk;
}

int ItensOrcamento::NovoItem() { return novaLinha(QStringLiteral("orcamentos2")); }

int ItensOrcamento::NovoServico() { return novaLinha(QStringLiteral("orcamentos3")); }

bool ItensOrcamento::ExcluirItem(int pk)
{
    if (!alteravel_ || pk <= 0 || !interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    return alterar([&] {
        sqlv::Q(db_, QStringLiteral("DELETE FROM orcamentos2 WHERE numero = $1::integer AND pk = $2::integer"),
                {QString::number(numero_), QString::number(pk)});
    });
}

bool ItensOrcamento::ExcluirServico(int pk)
{
    if (!alteravel_ || pk <= 0 || !interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    return alterar([&] {
        sqlv::Q(db_, QStringLiteral("DELETE FROM orcamentos3 WHERE numero = $1::integer AND pk = $2::integer"),
                {QString::number(numero_), QString::number(pk)});
    });
}

bool ItensOrcamento::Produto(int pk, const QString& texto)
{
    linhaEscrita_ = pk;
    if (!alteravel_) return false;
    const QString t = texto.trimmed();
    const auto limpar = [&](bool totais) {
        std::vector<CampoRascunho> c{{"codigo_produto", std::nullopt}, {"nome_produto", std::nullopt}, {"un", std::nullopt},
                                     {"custo_un", std::nullopt},       {"aliquota", std::nullopt},     {"valor_un_vista", QStringLiteral("0")},
                                     {"valor_un_prazo", QStringLiteral("0")}};
        if (totais) {
            c.push_back({"valor_total_vista", QStringLiteral("0")});
            c.push_back({"valor_total_prazo", QStringLiteral("0")});
        }
        alterar([&] { GravarCampos(db_, QStringLiteral("orcamentos2"), pk, c); });
    };
    if (t.isEmpty()) {
        limpar(true);
        return false;
    }
    // A code first, then any of the four references.
    bool digitos = false;
    t.toLongLong(&digitos);
    auto r = digitos ? sqlv::Q(db_, QStringLiteral("select codigo::text from produtos where codigo = $1::bigint and ativo = true"), {t})
                     : pgdireto::Resultado{};
    if (r.vazio())
        r = sqlv::Q(db_, QStringLiteral("select codigo::text from produtos where (referencia1 = $1 or referencia2 = $1 or referencia3 "
                                        "= $1 or referencia4 = $1) and ativo = true ORDER BY codigo LIMIT 1"),
                    {t});
    const QString codigo = r.vazio() ? QString() : sqlv::Txt(r.linhas[0][0]);
    const auto p = codigo.isEmpty()
                       ? pgdireto::Resultado{}
                       : sqlv::Q(db_, QStringLiteral("select nome, un, COALESCE(custo, 0), COALESCE(preco_vista, 0), "
                                                     "COALESCE(preco_prazo, 0), aliquota, COALESCE(usa_tabela_preco, '') from "
                                                     "produtos where codigo = $1::bigint and ativo = true"),
                                 {codigo});
    if (p.vazio()) {
        limpar(true);
        if (alteravel_) interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    const auto& l = p.linhas[0];
    // the blank line typed into may be gone: another dialog of the budget closing at another station
    // deletes the lines left without a code; the product typed is then written as a new line
    ItemOrcamento it;
    it.qtd = Decimal::fromInt(1);
    if (auto lida = linha(pk)) it = *lida;
    if (sqlv::Txt(l[6]).trimmed().toUpper() == QLatin1String("S")) {
        const std::vector<LinhaTabelaPreco> tabelas = TabelasDePreco(db_, codigo);
        if (tabelas.empty()) {
            interlocutor().alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
            limpar(false);
            return false;
        }
        const auto escolha = escolher_ ? escolher_(tabelas) : std::nullopt;
        if (!escolha) return false;
        it.vista = it.prazo = escolha->preco;
        it.qtd = escolha->qtd;  // the table's quantity as it is, even 0
    } else {
        it.vista = sqlv::Moeda(l[3]);
        it.prazo = sqlv::Moeda(l[4]);
    }
    std::vector<CampoRascunho> c{{"codigo_produto", codigo}, {"nome_produto", sqlv::Txt(l[0])}, {"un", sqlv::Txt(l[1])},
                                 {"custo_un", sqlv::Txt(l[2])}};
    if (!sqlv::Txt(l[5]).trimmed().isEmpty()) c.push_back({"aliquota", sqlv::Txt(l[5]).trimmed()});
    if (const auto v = R(it.qtd * Decimal::fromCurrency(it.vista), modo_)) it.totalVista = *v;
    if (const auto v = R(it.qtd * Decimal::fromCurrency(it.prazo), modo_)) it.totalPrazo = *v;
    return alterar([&] {
        it.pk = linhaEscrita_ = linhaOuNova(QStringLiteral("orcamentos2"), pk);
        GravarCampos(db_, QStringLiteral("orcamentos2"), it.pk, c);
        gravar(it);
    });
}

void ItensOrcamento::Quantidade(int pk, std::optional<Decimal> q)
{
    if (!alteravel_ || !FiguraCabe(db_, QStringLiteral("orcamentos2"), "qtd", q, interlocutor())) return;
    editar(pk, [&](ItemOrcamento& it) {
        it.qtd = q.value_or(Decimal());
        if (const auto v = R(it.qtd * Decimal::fromCurrency(it.vista), modo_)) it.totalVista = *v;
        if (const auto v = R(it.qtd * Decimal::fromCurrency(it.prazo), modo_)) it.totalPrazo = *v;
    });
}

void ItensOrcamento::PrecoVista(int pk, std::optional<Decimal> v)
{
    if (!alteravel_ || !p_.alterarPrecoUn || !FiguraCabe(db_, QStringLiteral("orcamentos2"), "valor_un_vista", v, interlocutor()))
        return;
    editar(pk, [&](ItemOrcamento& it) {
        it.vista = v.value_or(Decimal()).toCurrency();
        if (const auto t = R(it.qtd * Decimal::fromCurrency(it.vista), modo_)) it.totalVista = *t;
    });
}

void ItensOrcamento::PrecoPrazo(int pk, std::optional<Decimal> p)
{
    if (!alteravel_ || !p_.alterarPrecoUn || !FiguraCabe(db_, QStringLiteral("orcamentos2"), "valor_un_prazo", p, interlocutor()))
        return;
    editar(pk, [&](ItemOrcamento& it) {
        it.prazo = p.value_or(Decimal()).toCurrency();
        if (const auto t = R(it.qtd * Decimal::fromCurrency(it.prazo), modo_)) it.totalPrazo = *t;
    });
}

void ItensOrcamento::Margem(int pk, std::optional<Decimal> m)
{
    if (!alteravel_ || !FiguraCabe(db_, QStringLiteral("orcamentos2"), "ml", m, interlocutor())) return;
    const Currency nova = m.value_or(Decimal()).toCurrency();
    // the release takes its time: the new prices go over the line as it stands after it (editar)
    if (nova < item(pk).ml && p_.senhaValorUn && !liberar_()) return;
    // Both totals follow the new prices (the instalment one less the line's discount).
    editar(pk, [&](ItemOrcamento& it) {
        it.ml = nova;
        it.vista = PrecoPorMargem(it.custo, nova);
        it.prazo = orcamentos::PrecoPrazo(it.vista, it.juros);
        if (const auto t = R(it.qtd * Decimal::fromCurrency(it.vista), modo_)) it.totalVista = *t;
        if (const auto t = R(it.qtd * Decimal::fromCurrency(it.prazo) - Decimal::fromCurrency(it.desconto), modo_))
            it.totalPrazo = *t;
    });
}

bool ItensOrcamento::Servico(int pk, const QString& texto)
{
    // What the line's rule says is told once the write is over, no box open under the lock.
    platform::InterlocutorRoteiro depois;
    bool ok = false;
    linhaEscrita_ = pk;
    if (!alterar([&] {
            depois.limpar();
            // a code typed into a line another dialog's closing took: written as a new line
            if (!texto.trimmed().isEmpty()) linhaEscrita_ = linhaOuNova(QStringLiteral("orcamentos3"), pk);
            ok = ServicoDigitado(db_, QStringLiteral("orcamentos3"), linhaEscrita_, texto, modo_, depois);
        }))
        return false;
    for (const QString& t : depois.textos(platform::Interlocutor::Tipo::Alerta)) interlocutor().alerta(t);
    return ok;
}

void ItensOrcamento::QuantidadeServico(int pk, std::optional<Decimal> q)
{
    if (alteravel_ && FiguraCabe(db_, QStringLiteral("orcamentos3"), "qtd", q, interlocutor()))
        gravarServico(pk, q.value_or(Decimal::fromInt(1)), std::nullopt);
}

void ItensOrcamento::ValorServico(int pk, std::optional<Decimal> v)
{
    if (alteravel_ && v && FiguraCabe(db_, QStringLiteral("orcamentos3"), "valor_un", v, interlocutor()))
        gravarServico(pk, std::nullopt, v->toCurrency());
}

void ItensOrcamento::gravarServico(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor)
{
    // the figure refused is told once the write is over, no box open under the lock
    platform::InterlocutorRoteiro depois;
    // a total past what a money value holds: the write undone, its column named
    TotalCabeNaMoeda(db_, QStringLiteral("orcamentos3"), "valor_total", depois, [&] {
        alterar([&] {
            depois.limpar();
            PrecificarServico(db_, QStringLiteral("orcamentos3"), pk, qtd, valor, modo_, &depois);
        });
    });
    for (const QString& t : depois.textos(platform::Interlocutor::Tipo::Alerta)) interlocutor().alerta(t);
}

void ItensOrcamento::Fechar()
{
    sqlv::Q(db_, QStringLiteral("DELETE FROM orcamentos2 WHERE numero = $1::integer AND codigo_produto IS NULL"),
            {QString::number(numero_)});
    sqlv::Q(db_, QStringLiteral("DELETE FROM orcamentos3 WHERE numero = $1::integer AND codigo_servico IS NULL"),
            {QString::number(numero_)});
}

}  // namespace orders::orcamentos
