/*
 * Prints one service order, either as a text slip or through a report page, and offers further
 * copies. The printing loop checks that the order exists, asks for confirmation, and lets the
 * station's settings choose the route. On the slip route the order is first read whole into a
 * plain data structure, which is then turned into a list of printer writes and only then sent.
 * Reading and layout are thus separate steps, and the layout needs no database. Errors raised on
 * either route end the loop and are told to the user in one place.
 */
#include "orders/service/impressao_os.h"

#include "orders/comum/comprovante.h"
#include "orders/service/relatorio_os.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

namespace orders::servico {

namespace sqlv = UFuncoesVendas::sql;

// Cuts by position, not at words, and trims each piece afterwards, so a piece may be shorter than
// 48. At most six pieces come out: 100 characters give 48, 48 and 4, while whatever lies past
// character 288 is left out. Empty text gives an empty list.
QStringList LinhasDe48(const QString& texto)
{
    QStringList l;
    for (int k = 0; k < 6 && 48 * k < texto.size(); ++k) l << texto.mid(48 * k, 48).trimmed();
    return l;
}

DadosSlipOs LerSlipOs(QSqlDatabase db, int numero)
{
    const QString n = QString::number(numero);
    // The fields below are taken by position, so a column added or moved here must be matched in
    // the indexes that follow. The LEFT JOIN keeps an order whose customer is not in the registry:
    // its address fields come back empty instead of the whole order being missing.
    const auto h = sqlv::Q(db,
                           QStringLiteral("SELECT o.emissao, COALESCE(o.codigo_cliente::text, ''), COALESCE(o.nome_cliente, "
                                          "''), COALESCE(c.endereco, ''), COALESCE(c.numero, ''), COALESCE(c.bairro, ''), "
                                          "COALESCE(c.telefone, ''), COALESCE(c.celular, ''), COALESCE(c.nome_cidade, ''), "
                                          "COALESCE(c.nome_estado, ''), COALESCE(o.descricao_defeito, ''), "
                                          "COALESCE(o.euipamentos_cliente, ''), COALESCE(o.total_vista, 0), "
                                          "COALESCE(o.total_prazo, 0), COALESCE(o.dinheiro, 0), COALESCE(o.cartao, 0) FROM os1 "
                                          "o LEFT JOIN clientes c ON c.codigo = o.codigo_cliente WHERE o.numero = $1::integer"),
                           {n});
    // Ends the reading before the first row is touched; Imprimir catches it and shows the message.
    if (h.vazio()) throw Exception(QStringLiteral("Ordem de serviço não foi localizada, verifique!"));
    const auto& l = h.linhas[0];
    const auto t = [&](size_t i) { return sqlv::Txt(l[i]); };
    DadosSlipOs d;
    d.numero = numero;
    // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a time after the date
    // does not matter.
    d.emissao = QDate::fromString(t(0).left(10), Qt::ISODate);
    d.codigoCliente = t(1);
    d.nomeCliente = t(2);
    d.endereco = t(3);
    d.numeroEndereco = t(4);
    d.bairro = t(5);
    d.telefone = t(6);
    d.celular = t(7);
    d.cidade = t(8);
    d.estado = t(9);
    d.defeito = t(10);
    d.equipamentos = t(11);
    d.totalVista = sqlv::Moeda(l[12]);
    d.totalPrazo = sqlv::Moeda(l[13]);
    d.dinheiro = sqlv::Moeda(l[14]);
    d.cartao = sqlv::Moeda(l[15]);
    // Ordering by key keeps the printed lines in the same sequence on every copy.
    for (const auto& x : sqlv::Q(db,
                                 QStringLiteral("SELECT COALESCE(codigo_servico::text, ''), COALESCE(nome_servico, ''), "
                                                "COALESCE(valor_servico, 0) FROM os3 WHERE numero = $1::integer ORDER BY pk"),
                                 {n})
                            .linhas)
        d.servicos.push_back({sqlv::Txt(x[0]), sqlv::Txt(x[1]), sqlv::Moeda(x[2])});
    for (const auto& x : sqlv::Q(db,
                                 QStringLiteral("SELECT COALESCE(codigo_produto::text, ''), COALESCE(nome_produto, ''), "
                                                "COALESCE(qtd, 0), COALESCE(valor_un_prazo, 0) FROM os2 WHERE numero = "
                                                "$1::integer ORDER BY pk"),
                                 {n})
                            .linhas)
        d.produtos.push_back({sqlv::Txt(x[0]), sqlv::Txt(x[1]), sqlv::Dec(x[2]), sqlv::Moeda(x[3])});
    return d;
}

// Only builds the list of writes; the caller sends it to the printer. The order of the push_back
// calls is the order on paper. Blocks without content (defect, equipment, services, products) are
// left out together with their headings.
UFuncoesCaixa::Escritas SlipOs(const DadosSlipOs& d, const ConfigOs& cfg, const UFuncoesCaixa::EmpresaComprovante& empresa)
{
    using namespace orders::slip;
    UFuncoesCaixa::ConfigComprovante cc;
    cc.porta = cfg.porta;
    UFuncoesCaixa::Escritas e = UFuncoesCaixa::InicioComprovante(cc);
    const auto esq = [](const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); };
    const auto dir = [](const QString& t, int n) { return funcoes::TextoADireita(t, n, true); };
    Cabecalho(e, empresa, QStringLiteral("OS: %1").arg(d.numero), d.emissao, d.codigoCliente, d.nomeCliente);
    e.push_back(Tracos());
    e.push_back(Esquerda(QStringLiteral("Endereço: ") + d.endereco.trimmed()));
    e.push_back(Esquerda(QStringLiteral("Nº/Bairro: ") + d.numeroEndereco.trimmed() + QStringLiteral(" / ") + d.bairro.trimmed()));
    e.push_back(Esquerda(QStringLiteral("Tel.: ") + d.telefone.trimmed() + QStringLiteral(" / Cel.: ") + d.celular.trimmed()));
    e.push_back(Esquerda(QStringLiteral("Cidade/UF: ") + d.cidade.trimmed() + QStringLiteral(" / ") + d.estado.trimmed()));
    e.push_back(Tracos());
    e.push_back(Vazia());
    if (!d.defeito.isEmpty()) {
        e.push_back(Esquerda(QStringLiteral("Descricao do Defeito.:")));
        for (const QString& l : LinhasDe48(d.defeito)) e.push_back(Esquerda(l));
        e.push_back(Vazia());
    }
    if (!d.equipamentos.isEmpty()) {
        e.push_back(Esquerda(QStringLiteral("Equipamentos do cliente.:")));
        for (const QString& l : LinhasDe48(d.equipamentos)) e.push_back(Esquerda(l));
    }
    if (!d.servicos.empty()) {
        e.push_back(Centro(QStringLiteral("Servicos")));
        e.push_back(Tracos());
        e.push_back(Linha(QStringLiteral("Codigo")));
        e.push_back(Linha(QStringLiteral("Descricao") + QString(27, QLatin1Char(' ')) + QStringLiteral("Valor")));
        e.push_back(Tracos());
        for (const auto& s : d.servicos) {
            e.push_back(Linha(s.codigo.trimmed()));
            e.push_back(Linha(esq(s.nome.trimmed(), 33) + dir(Valor(s.valor), 10)));
        }
        e.push_back(Vazia());
        e.push_back(Tracos());
        e.push_back(Vazia());
    }
    if (!d.produtos.empty()) {
        e.push_back(Centro(QStringLiteral("Produtos")));
        e.push_back(Tracos());
        e.push_back(Linha(QStringLiteral("Codigo")));
        // The heading fills 48 columns and matches the product lines below: QTD ends at column 38
        // (9 + 26 + 3), where the 33 of the name and 5 of the quantity end, and the price takes
        // the last 10.
        e.push_back(Linha(QStringLiteral("Descricao") + QString(26, QLatin1Char(' ')) + QStringLiteral("QTD") +
                          QString(2, QLatin1Char(' ')) + QStringLiteral("Val. Un.")));
        e.push_back(Tracos());
        for (const auto& p : d.produtos) {
            e.push_back(Linha(funcoes::StrZeroString(p.codigo.trimmed(), 13)));
            e.push_back(Linha(esq(p.nome.trimmed(), 33) + dir(Qtd(p.qtd), 5) + dir(Valor(p.valorUnPrazo), 10)));
        }
        e.push_back(Vazia());
        e.push_back(Tracos());
    }
    // Label in 34 columns and amount in 14, 48 together, so the amounts line up on the right edge.
    const auto total = [&](const QString& rotulo, Currency v) { e.push_back(Linha(esq(rotulo, 34) + dir(Valor(v), 14))); };
    total(QStringLiteral("Valor Total A Prazo..........:"), d.totalPrazo);
    total(QStringLiteral("Valor Total A Vista..........:"), d.totalVista);
    // An advance is printed only when above zero; the two totals above are printed even at zero.
    if (d.dinheiro > Currency()) total(QStringLiteral("Adiantamento em Dinheiro....:"), d.dinheiro);
    if (d.cartao > Currency()) total(QStringLiteral("Adiantamento em Cartão.....:"), d.cartao);
    e.push_back(Esquerda(QStringLiteral("Precos Validos Para %1 Dia(s)").arg(cfg.validadePrecos)));
    e.push_back(Vazia());
    e.push_back(Tracos());
    // Messages that are blank are skipped, but the others go out untrimmed, which keeps spaces
    // typed to position them.
    for (const QString& m : cfg.mensagens)
        if (!m.trimmed().isEmpty()) e.push_back(Linha(m));
    // No cut: the paper is torn by hand after the blank lines.
    for (int i = 0; i < cfg.linhasPular; ++i) e.push_back(Vazia());
    return e;
}

// One round of the loop in Imprimir. The result says whether to go round again, not whether it
// printed: that goes into impresso, which is only ever set to true here, so a later copy refused
// or failed by returning false does not undo an earlier one.
bool ImpressoraOs::umaVez(int numero, bool& impresso)
{
    const auto existe = sqlv::Q(db_, QStringLiteral("SELECT 1 FROM os1 WHERE numero = $1::integer"), {sqlv::N(numero)});
    if (existe.vazio()) {
        interlocutor().alerta(QStringLiteral("Ordem de serviço não foi localizada, verifique!"));
        return false;
    }
    if (!interlocutor().pergunta(QStringLiteral("Imprimir ordem de serviço?"))) return false;
    // Read again on each round, so a setting changed between two copies already counts for the
    // next.
    const ConfigOs cfg = ConfigOs::Ler(db_, estacao_);
    // Only the first two characters decide: a setting starting with "04" takes the slip, any other
    // value, an empty one included, the report.
    if (cfg.impressora.left(2) == QLatin1String("04")) {
        const DadosSlipOs d = LerSlipOs(db_, numero);
        if (!UFuncoesCaixa::ImprimirComprovante(titulo_, SlipOs(d, cfg, UFuncoesCaixa::EmpresaComprovante::Ler(db_)), true,
                                                cfg.outraImpressora))
            return false;
    } else {
        const bool resumida = interlocutor().pergunta(QStringLiteral("Imprimir OS Resumida?"));
        // A pagina given by the owner of this object takes the place of the standard report; both
        // answer whether it was printed.
        const bool ok = pagina ? pagina(numero, resumida) : MostrarRelatorioOs(db_, estacao_, numero, resumida);
        if (!ok) return false;
    }
    // Set before the question, so that answering No still leaves the order reported as printed.
    impresso = true;
    return interlocutor().pergunta(QStringLiteral("Deseja imprimir novamente?"));
}

// True when at least one copy was printed and no exception came up; an exception gives false even
// after an earlier copy.
bool ImpressoraOs::Imprimir(int numero)
{
    bool impresso = false;
    try {
        // The body is empty because umaVez does the work and its answer drives the loop.
        while (umaVez(numero, impresso)) {
        }
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Ocorreu um erro no momento de imprimir. Erro: ") + funcoes::MensagemErroUsuario(e) +
                      QChar(u'\r') + QStringLiteral("Tente imprimir no acompanhamento de ordens de serviços."));
        return false;
    }
    return impresso;
}

}  // namespace orders::servico
