#include "orders/conditional/devolucao_condicional.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

class ERecusaDevolucao : public Exception {
public:
    using Exception::Exception;
};

const QString kVendidoDevolucao = QStringLiteral("Condicional finalizado e vendido, impossível continuar!");

void exigeNaoVendido(QSqlDatabase db, int numero)
{
    const auto h = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(venda, 'N') FROM condicional1 WHERE numero = $1::integer FOR "
                                          "SHARE"),
                           {QString::number(numero)});
    if (h.vazio()) throw ERecusaDevolucao(QStringLiteral("Nenhum produto encontrado, verifique!"));
    if (sqlv::Txt(h.linhas[0][0]).trimmed().toUpper() == QLatin1String("S")) throw ERecusaDevolucao(kVendidoDevolucao);
}

void moverDevolucao(QSqlDatabase db, const SessaoCondicional& s, qint64 codigo, Decimal q, const QString& detalhe, int numero)
{
    UFuncoesProdutos::ServicoEstoque servico(db, {s.usuario, s.idUsuario, s.formulario});
    UFuncoesProdutos::Movimento m;
    m.codigo = codigo;
    m.variacao = q;
    m.motivo = QStringLiteral("Devolução Condicional");
    m.detalhe = detalhe;
    m.cupom = numero;
    servico.Movimentar(m);
}

ResultadoDevolucao executarDevolucao(QSqlDatabase db, const std::function<ResultadoDevolucao()>& passo)
{
    ResultadoDevolucao res;
    try {
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::EmTransacao(db, [&] { res = passo(); }, 12);
    } catch (const ERecusaDevolucao& e) {
        res = {};
        res.mensagem = e.Message();
        funcoes::Alerta(res.mensagem);
    } catch (const std::exception& e) {
        res = {};
        res.mensagem = funcoes::MensagemErroUsuario(e);
        funcoes::Erro(res.mensagem);
    }
    return res;
}

}  // namespace

ResultadoDevolucao DevolverUnidade(QSqlDatabase db, int numero, const QString& entrada, const SessaoCondicional& s)
{
    const QString texto = entrada.trimmed();
    if (texto.isEmpty()) return {};
    bool ehCodigo = false;
    qint64 codigo = texto.toLongLong(&ehCodigo);
    if (!ehCodigo) {
        const auto r = sqlv::Q(db, QStringLiteral("SELECT codigo FROM produtos WHERE referencia1 = $1 ORDER BY codigo LIMIT 1"),
                               {texto});
        codigo = r.vazio() ? -1 : sqlv::Txt(r.linhas[0][0]).toLongLong();
    }
    return executarDevolucao(db, [&] {
        exigeNaoVendido(db, numero);
        const auto linhas = sqlv::Q(db,
                                    QStringLiteral("SELECT pk, COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) - "
                                                   "COALESCE(qtd_vendida, 0), COALESCE(devolvido, 'N') FROM condicional2 "
                                                   "WHERE numero = $1::integer AND codigo_produto = $2::bigint ORDER BY pk "
                                                   "FOR UPDATE"),
                                    {QString::number(numero), QString::number(codigo)});
        if (linhas.vazio()) throw ERecusaDevolucao(QStringLiteral("Produto não foi encontrado no condicional, verifique!"));
        const std::vector<pgdireto::Valor>* escolhida = nullptr;
        bool algumAberto = false;
        for (const auto& l : linhas.linhas) {
            if (sqlv::Txt(l[2]).trimmed().toUpper() != QLatin1String("S")) algumAberto = true;
            if (!escolhida && sqlv::Dec(l[1]) > Decimal()) escolhida = &l;
        }
        if (!escolhida)
            throw ERecusaDevolucao(algumAberto ? QStringLiteral("Esse produto já foi devolvido!!!")
                                               : QStringLiteral("Produto já foi devolvido verifique!"));
        const Decimal saldo = sqlv::Dec((*escolhida)[1]);
        const Decimal um = Decimal::fromInt(1);
        const Decimal q = saldo < um ? saldo : um;
        sqlv::Q(db,
                QStringLiteral("UPDATE condicional2 SET qtd_devolvida = COALESCE(qtd_devolvida, 0) + $2::numeric, "
                               "devolvido = CASE WHEN COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) - $2::numeric - "
                               "COALESCE(qtd_vendida, 0) <= 0 THEN 'S' ELSE 'N' END, data_devolucao = $3::timestamptz "
                               "WHERE pk = $1::integer"),
                {sqlv::Txt((*escolhida)[0]), q.toShortString(), s.agora().toString(Qt::ISODateWithMs)});
        moverDevolucao(db, s, codigo, q, QStringLiteral("LANÇAMENTO DE DEVOLUÇÃO CONDICIONAL - Nº %1").arg(numero), numero);
        ResultadoDevolucao r;
        r.ok = true;
        r.devolvido = q;
        return r;
    });
}

ResultadoDevolucao DesfazerDevolucao(QSqlDatabase db, int numero, int pk, const SessaoCondicional& s)
{
    return executarDevolucao(db, [&] {
        exigeNaoVendido(db, numero);
        const auto l = sqlv::Q(db,
                               QStringLiteral("SELECT codigo_produto, COALESCE(qtd_devolvida, 0) FROM condicional2 WHERE "
                                              "numero = $1::integer AND pk = $2::integer FOR UPDATE"),
                               {QString::number(numero), QString::number(pk)});
        ResultadoDevolucao r;
        if (l.vazio() || sqlv::Dec(l.linhas[0][1]) <= Decimal()) return r;
        const Decimal q = sqlv::Dec(l.linhas[0][1]);
        sqlv::Q(db,
                QStringLiteral("UPDATE condicional2 SET qtd_devolvida = 0, devolvido = CASE WHEN COALESCE(qtd, 0) - "
                               "COALESCE(qtd_vendida, 0) <= 0 THEN 'S' ELSE 'N' END, data_devolucao = NULL WHERE pk = "
                               "$1::integer"),
                {QString::number(pk)});
        moverDevolucao(db, s, sqlv::Txt(l.linhas[0][0]).toLongLong(), -q,
                       QStringLiteral("ESTORNO LANÇAMENTO DE DEVOLUÇÃO CONDICIONAL - Nº %1").arg(numero), numero);
        r.ok = true;
        r.devolvido = q;
        return r;
    });
}

bool EnviarParaVenda(QSqlDatabase db, int numero)
{
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db)) return false;
    if (numero <= 0) {
        funcoes::Alerta(QStringLiteral("Nenhuma condicional selecionado, verifique!"));
        return false;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja enviar o condicional de nº %1 selecionado?").arg(numero))) return false;
    OrigemVenda o;
    o.numeroCondicional = numero;
    o.legenda = QStringLiteral("Devolução de condicional por produto - Botão enviar para venda.");
    return AbrirVendaDaOrigem(o);
}

void DevolucaoDesativada(const std::function<void()>& abrirNova)
{
    funcoes::Aviso(QStringLiteral("Essa devolução foi desativada, agora você deve utilizar a devolução de condicional por "
                                  "produtos."));
    if (funcoes::Pergunta(QStringLiteral("Deseja abrir a nova tela de devolução?"))) {
        if (abrirNova) abrirNova();
        return;
    }
    funcoes::Aviso(QStringLiteral("Acesse o menu Movimentação/Condicional/Devolução de condicional - produtos."));
}

std::vector<CondicionalCliente> CondicionaisDoCliente(QSqlDatabase db, int cliente, const QString& filtro)
{
    const QString estado = CondicaoEstado(filtro);
    const auto r = sqlv::Q(
        db,
        QStringLiteral("SELECT c1.numero, c1.emissao, CASE COALESCE(c1.tipo, 0) WHEN 0 THEN 'CONDICIONAL' WHEN 1 THEN "
                       "'COMODATO' END, %1, SUM(COALESCE(c2.qtd_devolvida, 0)), SUM(COALESCE(c2.qtd_vendida, 0)), "
                       "COALESCE(c1.total, 0), c1.nome_vendedor, COALESCE(c1.venda, 'N') FROM condicional1 c1 JOIN "
                       "condicional2 c2 ON c2.numero = c1.numero WHERE c1.codigo_cliente = $1::integer AND c1.lancado = "
                       "'S' GROUP BY c1.numero%2 ORDER BY c1.numero")
            .arg(SomaQtd(), estado.isEmpty() ? QString() : QStringLiteral(" HAVING ") + estado),
        {QString::number(cliente)});
    std::vector<CondicionalCliente> v;
    for (const auto& l : r.linhas) {
        CondicionalCliente c;
        c.numero = sqlv::Int(l[0]);
        c.emissao = QDate::fromString(sqlv::Txt(l[1]), Qt::ISODate);
        c.tipo = sqlv::Txt(l[2]);
        c.qtdTotal = sqlv::Dec(l[3]);
        c.qtdDevolvida = sqlv::Dec(l[4]);
        c.qtdVendida = sqlv::Dec(l[5]);
        c.total = sqlv::Moeda(l[6]);
        c.vendedor = sqlv::Txt(l[7]);
        c.vendido = sqlv::Txt(l[8]).trimmed().toUpper() == QLatin1String("S");
        v.push_back(c);
    }
    return v;
}

}  // namespace orders::condicionais
