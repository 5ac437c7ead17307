/*
 * Reads a numbered conditional and the station's print settings and turns them into printed
 * copies. For the slip, one function loads a plain struct from the database and another lays it
 * out without touching the database; the page route hands only the number and options to its own
 * builder. The printing routine chooses between them for each copy and turns exceptions raised
 * while reading or printing into a message and a false result.
 */
#include "orders/conditional/impressao_condicional.h"

#include "orders/comum/comprovante.h"
#include "orders/comum/imagens_loja.h"
#include "orders/conditional/pagina_condicional.h"
#include "platform/report/saida.h"
#include "cash/contexto_caixa.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

namespace orders::condicionais {

namespace {
namespace sqlv = UFuncoesVendas::sql;
}  // namespace

// One set of settings serves both routes: the port, the second printer and the lines to skip
// matter to the slip, the category flag to the page, and the three messages to both. The number of
// copies falls back to 1.
ConfigSlipCondicional ConfigSlipCondicional::Ler(QSqlDatabase db, int estacao)
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_condicional"), db, estacao);
    ConfigSlipCondicional c;
    c.impressora = p.Texto(QStringLiteral("impressora"));
    c.outraImpressora = p.Texto(QStringLiteral("outra_impressora"));
    c.porta = p.Texto(QStringLiteral("porta"));
    c.mensagem1 = p.Texto(QStringLiteral("mensagem1"));
    c.mensagem2 = p.Texto(QStringLiteral("mensagem2"));
    c.mensagem3 = p.Texto(QStringLiteral("mensagem3"));
    c.numeroVias = p.Inteiro(QStringLiteral("numero_vias"), 1);
    c.linhasPular = p.Inteiro(QStringLiteral("numero_linhas_pular"));
    c.porCategoria = p.Logico(QStringLiteral("impressao_por_categoria"));
    return c;
}

// Lines are pushed in print order, after the opening that InicioComprovante makes for the port and
// before the closing of Fim. Nothing is sent from here; the caller prints the returned sequence.
UFuncoesCaixa::Escritas SlipCondicional(const DadosSlipCondicional& d, const ConfigSlipCondicional& cfg,
                                        const UFuncoesCaixa::EmpresaComprovante& empresa, const QDateTime& agora)
{
    using namespace orders::slip;
    const auto esq = [](const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); };
    // a figure wider than its column prints whole
    const auto dir = [](const QString& t, int n) { return funcoes::TextoADireita(t, n, true); };
    const QString emissao = d.emissao.toString(QStringLiteral("dd/MM/yyyy"));
    UFuncoesCaixa::ConfigComprovante cc;
    cc.porta = cfg.porta;
    UFuncoesCaixa::Escritas e = UFuncoesCaixa::InicioComprovante(cc);
    // Built once because the slip shows the customer twice, at the top and again above the
    // address.
    const QByteArray cliente =
        Esquerda(QStringLiteral("Cliente: ") + d.codigoCliente + QStringLiteral(" - ") + d.nomeCliente.trimmed());
    const auto semValor = [&] {
        e.push_back(Vazia());
        e.push_back(Centro(QStringLiteral("Sem Valor Fiscal")));
        e.push_back(Vazia());
    };
    e.push_back(Centro(empresa.nomeFantasia));
    e.push_back(Centro(empresa.logradouro + QLatin1Char(',') + empresa.numero));
    e.push_back(Centro(empresa.telefone));
    e.push_back(Vazia());
    // The two fields share the 48 columns, 25 + 23 here and 20 + 28 in the date and time line, so
    // widening one means narrowing the other.
    e.push_back(Linha(esq(QStringLiteral("CONDICIONAL: %1-").arg(d.numero), 25) + dir(QStringLiteral("Emissao: ") + emissao, 23)));
    semValor();
    e.push_back(cliente);
    semValor();
    e.push_back(Linha(esq(QStringLiteral("Data: ") + agora.date().toString(QStringLiteral("dd/MM/yyyy")), 20) +
                      dir(QStringLiteral("Hora: ") + agora.time().toString(QStringLiteral("HH:mm:ss")), 28)));
    e.push_back(Vazia());
    e.push_back(Linha(esq(QStringLiteral("Nº Lanc.: %1").arg(d.numero), 25) + esq(QStringLiteral("Emissao: ") + emissao, 23)));
    e.push_back(Esquerda(QStringLiteral("Vendedor: ") + d.codigoVendedor + QStringLiteral(" - ") + d.nomeVendedor.trimmed()));
    e.push_back(Vazia());
    e.push_back(cliente);
    e.push_back(Esquerda(QStringLiteral("Endereco: ") + d.endereco.trimmed()));
    e.push_back(Esquerda(QStringLiteral("Bairro: ") + d.bairro.trimmed()));
    e.push_back(Linha(esq(QStringLiteral("Fone Res: ") + d.telefone, 28) + esq(QStringLiteral("Com: ") + d.telefoneEmpresa, 20)));
    e.push_back(Vazia());
    // This is the total stored in the header, not a sum of the items printed below; only the piece
    // count is added up here.
    e.push_back(Linha(QStringLiteral("Total........: ") + dir(Valor(d.total), 14)));
    e.push_back(Vazia());
    e.push_back(Centro(QStringLiteral("Produtos")));
    e.push_back(Tracos());
    // Any type other than 0 prints as COMODATO.
    e.push_back(Centro(d.tipo != 0 ? QStringLiteral("COMODATO") : QStringLiteral("CONDICIONAL")));
    Decimal pecas;
    for (const auto& i : d.itens) {
        // Code, separator and name take 13 + 3 + 32 = 48 columns, the full width.
        e.push_back(Linha(esq(i.codigo, 13) + QStringLiteral(" - ") + esq(i.nome.trimmed(), 32)));
        e.push_back(Linha(dir(Valor(i.valorUn), 14) + QStringLiteral(" x ") + dir(Qtd(i.qtd), 10) +
                          QStringLiteral(" = ") + dir(Valor(i.valorTotal), 14)));
        // Quantities are added whatever their unit: lines of 2 and 1.5 give 3.5 pieces.
        pecas += i.qtd;
    }
    e.push_back(Tracos());
    // The 30 + 14 = 44 columns end the count under the item totals, whose line is 14 + 3 + 10 + 3
    // + 14 = 44 wide.
    e.push_back(Linha(esq(QStringLiteral("Qtd Total De Pecas:"), 30) + dir(Qtd(pecas), 14)));
    e.push_back(Vazia());
    // A blank message takes no line, so it costs no paper.
    for (const QString& m : {cfg.mensagem1, cfg.mensagem2, cfg.mensagem3})
        if (!m.trimmed().isEmpty()) e.push_back(Linha(m));
    // Has to stay last, since it closes the sequence and takes the number of lines to skip.
    Fim(e, cfg.linhasPular);
    return e;
}

// The customer is a LEFT JOIN, so a conditional whose customer is no longer registered still
// loads, with address and telephones blank; the customer's name comes from the conditional itself.
DadosSlipCondicional LerSlipCondicional(QSqlDatabase db, int numero)
{
    const QString n = QString::number(numero);
    const auto h = sqlv::Q(db,
                           QStringLiteral("SELECT c1.emissao, COALESCE(c1.tipo, 0), COALESCE(c1.codigo_cliente::text, ''), "
                                          "COALESCE(c1.nome_cliente, ''), COALESCE(c1.codigo_vendedor::text, ''), "
                                          "COALESCE(c1.nome_vendedor, ''), COALESCE(c.endereco, ''), COALESCE(c.bairro, ''), "
                                          "COALESCE(c.telefone, ''), COALESCE(c.telefone_empresa, ''), COALESCE(c1.total, 0) "
                                          "FROM condicional1 c1 LEFT JOIN clientes c ON c.codigo = c1.codigo_cliente WHERE "
                                          "c1.numero = $1::integer"),
                           {n});
    // An unknown number throws instead of giving an empty slip; Executar catches it and shows the
    // text.
    if (h.vazio()) throw Exception(QStringLiteral("Condicional nº %1 não encontrado.").arg(numero));
    const auto& l = h.linhas[0];
    DadosSlipCondicional d;
    d.numero = numero;
    d.emissao = QDate::fromString(sqlv::Txt(l[0]), Qt::ISODate);
    d.tipo = sqlv::Int(l[1]);
    d.codigoCliente = sqlv::Txt(l[2]);
    d.nomeCliente = sqlv::Txt(l[3]);
    d.codigoVendedor = sqlv::Txt(l[4]);
    d.nomeVendedor = sqlv::Txt(l[5]);
    d.endereco = sqlv::Txt(l[6]);
    d.bairro = sqlv::Txt(l[7]);
    d.telefone = sqlv::Txt(l[8]);
    d.telefoneEmpresa = sqlv::Txt(l[9]);
    d.total = sqlv::Moeda(l[10]);
    // The five columns fill Item in the order its fields are declared, so SELECT and struct have
    // to change together. A conditional without lines gives an empty list, and its slip counts
    // zero pieces.
    const auto i = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(codigo_produto::text, ''), COALESCE(nome_produto, ''), "
                                          "COALESCE(qtd, 0), COALESCE(valor_un, 0), COALESCE(valor_total, 0) FROM "
                                          "condicional2 WHERE numero = $1::integer ORDER BY pk"),
                           {n});
    for (const auto& x : i.linhas)
        d.itens.push_back({sqlv::Txt(x[0]), sqlv::Txt(x[1]), sqlv::Dec(x[2]), sqlv::Moeda(x[3]), sqlv::Moeda(x[4])});
    return d;
}

// True also covers the clerk declining to print; false means no printer was accepted, the slip
// failed or an exception was caught. Imprimir discards this result, so a caller that needs it has
// to call Executar.
bool ImpressoraCondicional::Executar(int numero)
{
    if (!interlocutor().pergunta(QStringLiteral("Imprimir Condicional?"))) return true;
    try {
        const ConfigSlipCondicional cfg = ConfigSlipCondicional::Ler(db_, estacao_);
        if (!slip::ImpressoraEscolhida(cfg.impressora, QStringLiteral("Condicional"), interlocutor())) return false;
        // Read once, so every slip copy shows the same data; only the clock is asked again for
        // each copy.
        const DadosSlipCondicional d = LerSlipCondicional(db_, numero);
        const auto empresa = UFuncoesCaixa::EmpresaComprovante::Ler(db_);
        // Only the first two characters choose the route, so a setting such as "04 - Balcão"
        // prints the slip.
        const QString via = cfg.impressora.left(2);
        // With numero_vias at 0 or below the loop does not run, nothing is printed and the result
        // is true.
        for (int i = 0; i < cfg.numeroVias; ++i) {
            if (via == QLatin1String("04")) {
                // The index starts at 0, so 1 is the second copy. With three copies the first
                // prints unasked, the second is asked, and a "no" skips that one alone before the
                // third prints.
                if (i == 1 && !interlocutor().pergunta(QStringLiteral("Deseja imprimir Segunda Via?"))) continue;
                if (!UFuncoesCaixa::ImprimirComprovante(titulo_, SlipCondicional(d, cfg, empresa, agora()), true,
                                                        cfg.outraImpressora))
                    return false;
            } else if (via == QLatin1String("01") || via == QLatin1String("03")) {
                // Asked again for each copy; a "no" moves on to the next one.
                if (!interlocutor().pergunta(QStringLiteral("Deseja imprimir na Jato de Tinta/Laser?"))) continue;
                OpcoesPaginaCondicional o;
                o.porGrupo = cfg.porCategoria;
                o.mensagem1 = cfg.mensagem1;
                o.mensagem2 = cfg.mensagem2;
                o.mensagem3 = cfg.mensagem3;
                o.caminhoLogo = LerImagensLoja().logo;
                o.agora = agora();
                auto r = MontarPaginaCondicional(db_, numero, o);
                // The page builder reports an unknown number with an empty result, which becomes
                // the same error the slip's reader throws.
                if (!r) throw Exception(QStringLiteral("Condicional nº %1 não encontrado.").arg(numero));
                report::ConfiguracaoSaida saida;
                saida.tituloPreview = r->titulo;
                const report::ResultadoSaida s = report::executar(*r, saida);
                // The report engine's error text is raised as an exception so that it reaches the
                // one handler below, which also ends the remaining copies.
                if (!s.erro.isEmpty()) throw Exception(s.erro);
            }
        }
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Erro ao imprimir, vá em manutenção de condicional e faça a impressão!\rErro: ") +
                            funcoes::MensagemErroUsuario(e));
        return false;
    }
    return true;
}

}  // namespace orders::condicionais
