#include "finance/slips/criacao_boletos.h"

#include "finance/slips/ajustes_boleto.h"
#include "sales/posting/boleto_venda.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace Boletos {

namespace {

QVariant dataDaCriacao(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

QString chavesDaCriacao(const std::vector<ReceberCandidato>& lista)
{
    QStringList l;
    for (const auto& r : lista) l << QString::number(r.lancamento);
    return u'{' + l.join(u',') + u'}';
}

// The receivables of the list locked in key order, each still open, off any slip and as listed.
void travarReceberDaCriacao(QSqlDatabase db, const std::vector<ReceberCandidato>& lista)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, valor, recebido, COALESCE(gerar_boleto, 'N') FROM receber WHERE "
                                    "lancamento = ANY(CAST(:pChaves AS integer[])) ORDER BY lancamento FOR UPDATE"),
                     {{QStringLiteral(":pChaves"), chavesDaCriacao(lista)}});
    std::map<int, const ReceberCandidato*> porChave;
    for (const auto& r : lista) porChave[r.lancamento] = &r;
    std::set<int> vistos;
    while (q.next()) {
        const int chave = q.value(0).toInt();
        vistos.insert(chave);
        const ReceberCandidato& r = *porChave.at(chave);
        if (q.value(2).toString().trimmed() != QLatin1String("N"))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já foi recebida; atualize a lista.").arg(chave));
        if (q.value(3).toString().trimmed() != QLatin1String("N"))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já está em outro boleto; atualize a lista.").arg(chave));
        if (Currency::fromString(q.value(1).toString()) != r.valor)
            throw ECriacaoBoleto(
                QStringLiteral("A conta Nº %1 foi alterada desde que foi listada; atualize a lista.").arg(chave));
    }
    for (const auto& [chave, r] : porChave)
        if (!vistos.count(chave))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 não existe mais; atualize a lista.").arg(chave));
}

// One slip row with the settings, the beneficiary from the account and the emitter, the payer from
// the customer; its key.
int gravarBoletoDaCriacao(QSqlDatabase db, const PedidoCriacao& p, int cliente)
{
    QSqlQuery q(db);
    funcoes::Parametros par = ParametrosAjustes(p.ajustes);
    par.emplace_back(QStringLiteral(":pUm"), p.umBoleto);
    par.emplace_back(QStringLiteral(":pVenc"), dataDaCriacao(p.umBoleto ? p.vencimento : QDate()));
    par.emplace_back(QStringLiteral(":pEmis"), dataDaCriacao(p.umBoleto ? p.hoje : QDate()));
    funcoes::Executa(q,
                     QStringLiteral("INSERT INTO boletos (") + ColunasAjustes() +
                         QStringLiteral(", parcela_ini, parcela_fim, gerar_um_boleto, vencimento, emissao) VALUES (") +
                         MarcadoresAjustes() + QStringLiteral(", 1, 1, :pUm, :pVenc, :pEmis) RETURNING lancamento"),
                     par);
    q.next();
    const int lancamento = q.value(0).toInt();
    QSqlQuery u(db);
    funcoes::Executa(
        u,
        QStringLiteral(
            "UPDATE boletos b SET cedente_numero_agencia = c.numero_agencia, cedente_digito_agencia = c.digito_agencia, "
            "cedente_numero_conta = c.n_conta, cedente_digito_conta = c.digito_conta, cedente_codigo = "
            "c.codigo_cedente, cedente_codigo_convenio = c.codigo_convenio, cedente_pessoa = c.pessoa, "
            "cedente_nome_cidade = c.nome_cidade, cedente_nome_estado = c.nome_estado, cedente_cpf_cnpj = "
            "translate(c.cpf_cnpj, '.-/', ''), cedente_nome = c.nome_conta, cedente_bairro = pn.emitente_bairro, "
            "cedente_complemento = pn.emitente_complemento, cedente_logradouro = pn.emitente_logradouro, "
            "cedente_telefone = pn.emitente_telefone, cedente_cep = translate(pn.emitente_cep, '-.', ''), sacado_nome "
            "= cl.nome, sacado_endereco = cl.endereco, sacado_numero = cl.numero, sacado_bairro = cl.bairro, "
            "sacado_nome_cidade = cl.nome_cidade, sacado_nome_estado = cl.nome_estado, sacado_complemento = "
            "cl.complemento, sacado_email = cl.email, sacado_telefone = cl.telefone, sacado_pessoa = cl.pessoa, "
            "sacado_cep = translate(cl.cep, '-.', ''), sacado_cnpjcpf = CASE cl.pessoa WHEN 'F' THEN "
            "translate(cl.cpf, '.-', '') WHEN 'J' THEN translate(cl.cnpj, '.-/', '') END FROM contas c LEFT JOIN "
            "clientes cl ON cl.codigo = :pCli LEFT JOIN LATERAL (SELECT emitente_bairro, emitente_cep, "
            "emitente_complemento, emitente_logradouro, emitente_telefone FROM parametros_nota WHERE estacao = :pEst "
            "LIMIT 1) pn ON true WHERE c.codigo = b.codigo_conta AND b.lancamento = :pLanc"),
        {{QStringLiteral(":pCli"), cliente}, {QStringLiteral(":pEst"), p.estacao}, {QStringLiteral(":pLanc"), lancamento}});
    return lancamento;
}

void ligarReceberDaCriacao(QSqlDatabase db, int receber, int boleto, qint64 nossoNumero)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE receber SET boleto_referencia = :wBR, nosso_numero = :wNN, gerar_boleto = "
                                    "'S' WHERE lancamento = :wL AND recebido = 'N' AND COALESCE(gerar_boleto, 'N') = 'N'"),
                     {{QStringLiteral(":wBR"), boleto},
                      {QStringLiteral(":wNN"), nossoNumero},
                      {QStringLiteral(":wL"), receber}});
    if (q.numRowsAffected() != 1)
        throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já está em outro boleto; atualize a lista.").arg(receber));
}

}  // namespace

std::vector<ReceberCandidato> Candidatos(QSqlDatabase db, const FiltroCandidatos& f)
{
    if (f.de.isValid() && f.ate.isValid() && f.ate < f.de) throw ECriacaoBoleto(QStringLiteral("Período incorreto!"));
    if (!f.de.isValid() || !f.ate.isValid()) throw ECriacaoBoleto(QStringLiteral("Período incorreto!"));
    QString sql = QStringLiteral(
        "SELECT r.lancamento, COALESCE(r.codigo_cliente, 0), r.nome_cliente, r.emissao, r.vencimento, r.abc, "
        "COALESCE(r.documento, 0), r.valor, r.historico FROM receber r WHERE r.recebido = 'N' AND "
        "COALESCE(r.gerar_boleto, 'N') = 'N' AND r.vencimento BETWEEN :pDe AND :pAte");
    funcoes::Parametros p{{QStringLiteral(":pDe"), f.de}, {QStringLiteral(":pAte"), f.ate}};
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND r.codigo_cliente = :pCli");
        p.emplace_back(QStringLiteral(":pCli"), f.cliente);
    }
    if (f.somenteReceitasFixas) sql += QStringLiteral(" AND r.id_receitafixa IS NOT NULL");
    sql += QStringLiteral(" ORDER BY r.codigo_cliente, r.vencimento, r.emissao, r.lancamento");
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    std::vector<ReceberCandidato> r;
    while (q.next()) {
        ReceberCandidato c;
        c.lancamento = q.value(0).toInt();
        c.codigoCliente = q.value(1).toInt();
        c.nomeCliente = q.value(2).toString();
        c.emissao = q.value(3).toDate();
        c.vencimento = q.value(4).toDate();
        c.abc = q.value(5).toString();
        c.documento = q.value(6).toInt();
        c.valor = Currency::fromString(q.value(7).toString());
        c.historico = q.value(8).toString();
        r.push_back(c);
    }
    return r;
}

QString PerguntaOutroCliente(const PedidoCriacao& p)
{
    if (!p.umBoleto || p.lista.empty()) return QString();
    const ReceberCandidato& primeiro = p.lista.front();
    const bool outro = std::any_of(p.lista.begin(), p.lista.end(),
                                   [&](const ReceberCandidato& r) { return r.codigoCliente != primeiro.codigoCliente; });
    if (!outro) return QString();
    return QStringLiteral("As informações que saíram no boleto será do cliente: %1 - %2\rExite outro cliente na lista, "
                          "deseja continuar assim mesmo ?")
        .arg(primeiro.codigoCliente)
        .arg(primeiro.nomeCliente);
}

ResultadoCriacao CriarBoletos(QSqlDatabase db, const PedidoCriacao& p)
{
    if (p.lista.empty())
        throw ECriacaoBoleto(QStringLiteral("Lista de boletos á serem gerados está vazia, impossível continuar!"));
    if (p.umBoleto && !p.vencimento.isValid()) throw ECriacaoBoleto(QStringLiteral("Vencimento não foi informado!"));
    if (p.ajustes.codigoConta <= 0) throw ECriacaoBoleto(QStringLiteral("Selecione a conta bancária do boleto!"));
    std::set<int> chaves;
    for (const auto& r : p.lista)
        if (!chaves.insert(r.lancamento).second)
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 está duas vezes na lista.").arg(r.lancamento));

    // The numbers come from the account's counter before the transaction (committed at once, so
    // stations never wait on it); a run that fails leaves a gap, never a number given twice.
    const int quantos = p.umBoleto ? 1 : static_cast<int>(p.lista.size());
    qint64 ultimo = 0;
    try {
        ultimo = UFuncoesVendas::ReservarNossosNumeros(db, p.ajustes.codigoConta, p.ajustes.carteira, quantos);
    } catch (const UFuncoesVendas::EVenda& e) {
        throw ECriacaoBoleto(e.Message());
    }
    ResultadoCriacao r;
    for (int i = 0; i < quantos; ++i) r.nossosNumeros.push_back(ultimo - quantos + 1 + i);

    funcoes::EmTransacao(db, [&] {
        r.boletos.clear();
        travarReceberDaCriacao(db, p.lista);
        if (p.umBoleto) {
            const int boleto = gravarBoletoDaCriacao(db, p, p.lista.front().codigoCliente);
            r.boletos.push_back(boleto);
            for (const auto& rec : p.lista) ligarReceberDaCriacao(db, rec.lancamento, boleto, r.nossosNumeros[0]);
        } else {
            for (size_t i = 0; i < p.lista.size(); ++i) {
                const int boleto = gravarBoletoDaCriacao(db, p, p.lista[i].codigoCliente);
                r.boletos.push_back(boleto);
                ligarReceberDaCriacao(db, p.lista[i].lancamento, boleto, r.nossosNumeros[i]);
            }
        }
    });
    return r;
}

}  // namespace Boletos
