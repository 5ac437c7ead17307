#include "orders/conditional/itens_condicional.h"

#include "sales/posting/sql_venda.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// The maintenance's own wording and rules over the entry screen's line rules.
RegrasLinhasCondicional regrasManutencao(const ParametrosInclusaoCondicional& p, int estacao)
{
    RegrasLinhasCondicional r;
    r.mostrarPrazo = p.mostrarPrazo;
    r.precoPrazo = p.precoPrazo;
    r.avisarSemEstoque = p.avisarSemEstoque;
    r.arredondamento = p.arredondamento;
    r.audioConfirmacao = p.audioConfirmacao;
    r.estacao = estacao;
    r.tabelasDePreco = false;
    r.validarUnidade = false;
    r.qtdNovaLinha = QStringLiteral("1");
    r.perguntaSemEstoque = QStringLiteral("Produto sem estoque Deseja continuar?");
    r.perguntaRepetido = QStringLiteral("Deseja adicionar  novamente?");
    r.repetidoMantemProduto = true;
    return r;
}

QString lancadoDe(QSqlDatabase db, int numero)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT COALESCE(lancado, '') FROM condicional1 WHERE numero = $1::integer"),
                           {QString::number(numero)});
    return r.vazio() ? QString() : sqlv::Txt(r.linhas[0][0]).trimmed().toUpper();
}

}  // namespace

ItensCondicional::ItensCondicional(QSqlDatabase db, int numero, SessaoCondicional sessao)
    : db_(db),
      numero_(numero),
      sessao_(std::move(sessao)),
      linhas_(db, {QStringLiteral("condicional2"), QStringLiteral("condicional1"), numero}, {})
{
    const ParametrosInclusaoCondicional p = ParametrosInclusaoCondicional::Ler(db_, sessao_.estacao);
    linhas_.DefinirRegras(regrasManutencao(p, sessao_.estacao));
    editavel_ = p.liberarAlteracao && lancadoDe(db_, numero_) == QLatin1String("N");
    incluirAutomatico_ = p.incluirAutomatico;
    colunaPesquisa_ = p.colunaPesquisa;
}

void ItensCondicional::usarInterlocutor(platform::Interlocutor& i)
{
    quem_ = &i;
    linhas_.usarInterlocutor(i);
}

std::vector<LinhaItemCondicional> ItensCondicional::Itens(int grupo) const
{
    std::vector<LinhaItemCondicional> v;
    // The line's own columns after the three of this dialog.
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT COALESCE(qtd_devolvida, 0), COALESCE(qtd_vendida, 0), to_char(data_devolucao, "
                                          "'YYYY-MM-DD\"T\"HH24:MI:SS'), %1 FROM condicional2 WHERE numero = $1::integer AND "
                                          "($2::integer = 0 OR codigo_grupo = $2::integer) ORDER BY pk")
                               .arg(kColunasItemCondicional),
                           {QString::number(numero_), QString::number(grupo)});
    for (const auto& l : r.linhas)
        v.push_back({ItemCondicionalDaLinha(std::vector<pgdireto::Valor>(l.begin() + 3, l.end())), sqlv::Dec(l[0]),
                     sqlv::Dec(l[1]), QDateTime::fromString(sqlv::Txt(l[2]), Qt::ISODate)});
    return v;
}

std::vector<GrupoCondicional> ItensCondicional::Grupos() const { return linhas_.Grupos(); }

bool ItensCondicional::QtdVendida(int pk, std::optional<Decimal> q)
{
    return AlterarQtdVendida(db_, numero_, pk, q.value_or(Decimal()), sessao_, interlocutor());
}

bool ItensCondicional::aindaAberto() const
{
    if (!editavel_) return false;
    // Lines changed after a posting would give back at its reversal what the posting never took.
    if (lancadoDe(db_, numero_) == QLatin1String("N")) return true;
    interlocutor().alerta(
        QStringLiteral("O condicional nº %1 foi lançado em outra tela; seus produtos não podem mais ser alterados.").arg(numero_));
    return false;
}

int ItensCondicional::NovoItem() { return aindaAberto() ? linhas_.NovoItem() : 0; }

bool ItensCondicional::Excluir(int pk) { return aindaAberto() && linhas_.Excluir(pk); }

bool ItensCondicional::Produto(int pk, const QString& texto)
{
    repetidoRecusado_ = false;
    if (!aindaAberto()) return false;
    const bool ok = linhas_.Produto(pk, texto);
    repetidoRecusado_ = linhas_.RepetidoRecusado();
    return ok;
}

bool ItensCondicional::Quantidade(int pk, std::optional<Decimal> q) { return aindaAberto() && linhas_.Quantidade(pk, q); }

bool ItensCondicional::Preco(int pk, std::optional<Decimal> v)
{
    if (!aindaAberto()) return false;
    linhas_.Preco(pk, v, false);
    return true;
}

void ItensCondicional::Fechar()
{
    if (editavel_ && lancadoDe(db_, numero_) == QLatin1String("N")) linhas_.RemoverVazias();
}

}  // namespace orders::condicionais
