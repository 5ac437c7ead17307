// The headless note: numbers by store, the new header's defaults, look-ups, the save's refusals
// (text, page, focus, rows unchanged), the generation's outcomes, closing, the edit lease between
// two connections, and alterations refused by the stored state.

#include "emissao_fixture.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "support/proxy_commit.h"

#include <QThread>

#include <thread>

namespace {

using namespace nfeemissao;
using emissaotest::ServicosTeste;

class EmissaoNota : public emissaotest::Emissao {
protected:
    // A note ready to be saved: a customer, one 5102 item of 100.00, cash 100.00.
    std::unique_ptr<NotaNFe> pronta(std::optional<int> loja = 1, QSqlDatabase conexao = QSqlDatabase())
    {
        auto n = nota(loja, conexao);
        EXPECT_TRUE(n->Nova().Ok());
        EXPECT_TRUE(n->DefinirCliente(QStringLiteral("9001")).Ok());
        item(*n, QStringLiteral("codigo_produto, p_s, cfop, cst_icms, valor_total, qtd"), QStringLiteral("801, 'P', 5102, '00', 100, 1"));
        n->AtualizaValores();
        EXPECT_TRUE(n->DefinirPagamento(QStringLiteral("dinheiro"), Currency::fromInt(100)).Ok());
        return n;
    }
    QString linhas(const NotaNFe& n)
    {
        return valor(QStringLiteral("SELECT string_agg(t, ';' ORDER BY t) FROM (SELECT row_to_json(x)::text t FROM nota1 x "
                                    "WHERE numero = :pN AND loja = :pL UNION ALL SELECT row_to_json(y)::text FROM nota2 y "
                                    "WHERE numero = :pN AND loja = :pL UNION ALL SELECT row_to_json(z)::text FROM nota3 z "
                                    "WHERE numero = :pN AND loja = :pL) r"),
                     {{QStringLiteral(":pN"), n.Numero()}, {QStringLiteral(":pL"), n.Loja()}})
            .toString();
    }
};

TEST_F(EmissaoNota, NumeroPorLojaECabecalhoNovo)
{
    parametros.dadosAdicionais = QStringLiteral("  documento emitido por me  ");
    auto a = nota();  // selector hidden: store 1
    ASSERT_TRUE(a->Nova().Ok());
    EXPECT_EQ(a->Loja(), 1);
    EXPECT_EQ(a->Numero(), 1);
    auto b = nota(2);  // the selector shows store 2
    ASSERT_TRUE(b->Nova().Ok());
    EXPECT_EQ(b->Loja(), 2);
    EXPECT_EQ(b->Numero(), 1);
    ASSERT_TRUE(nota(2)->Nova().Ok());
    EXPECT_EQ(valor(QStringLiteral("SELECT max(numero) FROM nota1 WHERE loja = 2")).toInt(), 2);

    EXPECT_EQ(cabecalho(*a, QStringLiteral("status")).toString(), kStatusIniciada);
    // an empty column reads empty, not as zero
    EXPECT_TRUE(a->Valor(QStringLiteral("codigo_cliente")).isNull());
    EXPECT_TRUE(a->Texto(QStringLiteral("codigo_cliente")).isEmpty());
    EXPECT_EQ(cabecalho(*a, QStringLiteral("emissao")).toString(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("tipo")).toString(), QStringLiteral("0"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("tipo_se")).toString(), QStringLiteral("S"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("frete")).toString(), QStringLiteral("3"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("cancela")).toString(), QStringLiteral("N"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("valor_nota")).toString(), QStringLiteral("0.00"));
    // natures in table order, each once; the 40-character name fits
    EXPECT_EQ(a->Naturezas(), (QStringList{QStringLiteral("VENDAS MERCADORIA ADQUIRIDA DE TERCEIROS"), QStringLiteral("DEVOLUCAO")}));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("natureza")).toString(), QStringLiteral("VENDAS MERCADORIA ADQUIRIDA DE TERCEIROS"));
    EXPECT_EQ(cabecalho(*a, QStringLiteral("consumidor")).toString(), kConsumidorNormal);
    EXPECT_EQ(cabecalho(*a, QStringLiteral("presencial")).toString(), kPresencialNaoSeAplica);
    EXPECT_EQ(cabecalho(*a, QStringLiteral("inf_adicionaisfisco")).toString(), QStringLiteral("DOCUMENTO EMITIDO POR ME"));
    // the widened texts are stored
    ASSERT_TRUE(a->Definir(QStringLiteral("presencial"), OpcoesPresencial().last()).Ok());
    EXPECT_EQ(cabecalho(*a, QStringLiteral("presencial")).toString(), QStringLiteral("9- Operação Não presencial, outros."));
}

TEST_F(EmissaoNota, DuasConexoesNaNovaNotaTomamDoisNumeros)
{
    QSqlDatabase c1 = qvrtest::openConnection(QStringLiteral("emissao_c1"));
    auto n1 = nota(1, c1);
    // the first holds the sequence's lock in an open transaction while the second asks
    funcoes::AbreTransaction(c1);
    ASSERT_TRUE(n1->Nova().Ok());
    std::thread outra([&] {
        QSqlDatabase c3 = qvrtest::openConnection(QStringLiteral("emissao_c3"));
        {
            auto n3 = nota(1, c3);
            ASSERT_TRUE(n3->Nova().Ok());
            EXPECT_EQ(n3->Numero(), 2);
        }
        c3.close();
        c3 = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("emissao_c3"));
    });
    QThread::msleep(300);
    funcoes::SalvaTransaction(c1);
    outra.join();
    EXPECT_EQ(n1->Numero(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(DISTINCT numero) FROM nota1 WHERE loja = 1")).toInt(), 2);
}

TEST_F(EmissaoNota, PesquisasDeClienteTransportadoraECidade)
{
    auto n = nota(1);
    ASSERT_TRUE(n->Nova().Ok());
    struct Caso {
        const char* codigo;
        const char* texto;
        const char* nome;  // nome_cliente afterwards (empty: null)
    } casos[] = {
        {"9001", "ok", "MARIA DA SILVA"},
        {"9002", "ok", "LOJA BOA"},
        {"9003", "CPF inválido, verifique o cadastro!!!", nullptr},
        {"9004", "CNPJ inválido, verifique o cadastro!!!", nullptr},
        {"9999", "Código não encontrado!", ""},
        {"9a1", "Código não encontrado!", ""},
        {"99999999999", "Código não encontrado!", ""},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(n->DefinirCliente(QStringLiteral("9001")).Ok());
        const RespostaNFe r = n->DefinirCliente(QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto)) << c.codigo;
        if (c.nome && *c.nome) {
            EXPECT_EQ(cabecalho(*n, QStringLiteral("nome_cliente")).toString(), QString::fromUtf8(c.nome)) << c.codigo;
            EXPECT_EQ(r.foco, CampoNFe::NomeCliente);
        } else {
            EXPECT_TRUE(cabecalho(*n, QStringLiteral("codigo_cliente")).isNull()) << c.codigo;
            EXPECT_EQ(r.foco, CampoNFe::CodigoCliente);
        }
    }
    const RespostaNFe t = n->DefinirTransportadora(QStringLiteral("701"));
    EXPECT_TRUE(t.Ok());
    EXPECT_EQ(t.foco, CampoNFe::PlacaTransportadora);
    EXPECT_EQ(cabecalho(*n, QStringLiteral("placa_transportadora")).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(n->DefinirTransportadora(QStringLiteral("x")).texto, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(cabecalho(*n, QStringLiteral("codigo_transportadora")).isNull());
    ASSERT_TRUE(n->DefinirCidadeEntrega(QStringLiteral("4106902")).Ok());
    EXPECT_EQ(cabecalho(*n, QStringLiteral("cidade_entrega")).toString(), QStringLiteral("CURITIBA"));
    EXPECT_EQ(cabecalho(*n, QStringLiteral("estado_entrega")).toString(), QStringLiteral("PR"));
    EXPECT_EQ(n->DefinirCidadeEntrega(QStringLiteral("1")).texto, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(cabecalho(*n, QStringLiteral("cidade_entrega")).isNull());
    // the look-ups' tables, columns and titles
    EXPECT_EQ(NotaNFe::PesquisaCliente().titulo, QStringLiteral("Pesquisa De Clientes "));
    EXPECT_EQ(NotaNFe::PesquisaTransportadora().colunas, QStringLiteral("codigo, nome, placa"));
    EXPECT_EQ(NotaNFe::PesquisaCidades().chave, QStringLiteral("codigo_cidade"));
}

TEST_F(EmissaoNota, RecusasDoSalvarNaoMudamNada)
{
    struct Caso {
        const char* nome;
        int forma;
        std::function<void(NotaNFe&, emissaotest::Emissao&)> preparar;
        const char* texto;
        PaginaNFe pagina;
        CampoNFe foco;
    };
    const std::vector<Caso> casos = {
        {"justificativa vazia", 3, [](NotaNFe&, emissaotest::Emissao&) {},
         "Para Emitir uma nota em Contingencia é preciso informar a Justificativa", PaginaNFe::MotivoContingencia, CampoNFe::Justificativa},
        {"justificativa de 14", 5, [](NotaNFe& n, emissaotest::Emissao&) { n.Definir(QStringLiteral("justificacontingencia"), QStringLiteral("12345678901234")); },
         "Justificativa de Emissao em Contingencia deve conter no mínimo 15 Caracteres!", PaginaNFe::MotivoContingencia, CampoNFe::Justificativa},
        {"frete sem modalidade", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.Definir(QStringLiteral("valor_frete"), QStringLiteral("5.00")); },
         "Se a nota Possuir frete, você deve selecionar uma opção de frete!", PaginaNFe::Nenhuma, CampoNFe::Frete},
        {"devolucao sem chave", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.Definir(QStringLiteral("finalidade"), 3); },
         "Para Emitir a nota de devolução precisa referenciar pelo menos uma NFe", PaginaNFe::Referenciadas, CampoNFe::ChaveReferenciada},
        {"complementar sem chave", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.Definir(QStringLiteral("finalidade"), 1); },
         "Para Emitir a nota Complementar precisa referenciar pelo menos uma NFe", PaginaNFe::Referenciadas, CampoNFe::ChaveReferenciada},
        {"5102 sem valor", 0,
         [](NotaNFe& n, emissaotest::Emissao&) {
             funcoes::ExecuteSQL(QStringLiteral("UPDATE nota2 SET valor_total = 0 WHERE numero = :pN AND loja = 1"), {{QStringLiteral(":pN"), n.Numero()}}, n.Conexao());
         },
         "Nota Sem Valor !", PaginaNFe::Nenhuma, CampoNFe::Nenhum},
        // no nature of operation (a fresh database has none, or it was never chosen): named, with the window that
        // registers one
        {"sem natureza", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.Definir(QStringLiteral("natureza"), QString()); },
         "Natureza Da Operação não informada ! Escolha uma na lista; se a lista estiver vazia, cadastre-a em Cadastro > "
         "Natureza Operação.",
         PaginaNFe::Principal, CampoNFe::Nenhum},
        {"debito", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.DefinirPagamento(QStringLiteral("dinheiro"), Currency::fromInt(60)); },
         "Nota A Vista não Pode Deixar Débito!", PaginaNFe::AVista, CampoNFe::Dinheiro},
        {"prazo sem parcelas", 0, [](NotaNFe& n, emissaotest::Emissao&) { n.DefinirTipoPagamento(QStringLiteral("1"), PaginaNFe::Valores); },
         "Parcelas não informadas !", PaginaNFe::Parcelas, CampoNFe::Parcelamento},
        {"33.33 x 3", 0,
         [](NotaNFe& n, emissaotest::Emissao&) {
             n.DefinirTipoPagamento(QStringLiteral("1"), PaginaNFe::Valores);
             n.EscolherPlano(QStringLiteral("30/60/90"));
             funcoes::ExecuteSQL(QStringLiteral("UPDATE nota3 SET valor = 33.33 WHERE numero = :pN AND loja = 1"), {{QStringLiteral(":pN"), n.Numero()}}, n.Conexao());
         },
         "Soma Das Parcelas não Confere Com O Total Da nota !", PaginaNFe::Parcelas, CampoNFe::Nenhum},
    };
    for (const Caso& c : casos) {
        parametros.formaEmissao = c.forma;
        auto n = pronta();
        c.preparar(*n, *this);
        n->AtualizaValores();
        const QString antes = linhas(*n);
        const RespostaNFe r = n->Salvar();
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_EQ(r.pagina, c.pagina) << c.nome;
        EXPECT_EQ(r.foco, c.foco) << c.nome;
        EXPECT_EQ(linhas(*n), antes) << c.nome;
        EXPECT_TRUE(n->Editando()) << c.nome;
        n->Encerrar();
    }
    EXPECT_EQ(servicos.geracoes, 0);
}

TEST_F(EmissaoNota, AceitesDoSalvar)
{
    struct Caso {
        const char* nome;
        int forma;
        std::function<void(NotaNFe&)> preparar;
    };
    const std::vector<Caso> casos = {
        {"justificativa de 15", 3, [](NotaNFe& n) { n.Definir(QStringLiteral("justificacontingencia"), QStringLiteral("123456789012345")); }},
        {"5910 a zero", 0,
         [](NotaNFe& n) {
             funcoes::ExecuteSQL(QStringLiteral("UPDATE nota2 SET valor_total = 0, cfop = 5910 WHERE numero = :pN AND loja = 1"),
                                 {{QStringLiteral(":pN"), n.Numero()}}, n.Conexao());
             n.AtualizaValores();
             n.DefinirPagamento(QStringLiteral("dinheiro"), Currency());
         }},
        {"33.33 + 33.33 + 33.34", 0,
         [](NotaNFe& n) {
             n.DefinirTipoPagamento(QStringLiteral("1"), PaginaNFe::Valores);
             n.EscolherPlano(QStringLiteral("30/60/90"));
         }},
        {"devolucao referenciada", 0,
         [](NotaNFe& n) {
             n.Definir(QStringLiteral("finalidade"), 3);
             n.IncluirReferenciada(QStringLiteral("35240112345678000195550010000000011000000011"));
         }},
    };
    servicos.geracao = ServicosTeste::Geracao::Falha;
    for (const Caso& c : casos) {
        parametros.formaEmissao = c.forma;
        auto n = pronta();
        c.preparar(*n);
        n->Recarregar();
        // the checks pass; the generation stand-in refuses: the note stays in entry without XML
        const RespostaNFe r = n->Salvar();
        EXPECT_EQ(r.texto, QStringLiteral("Item 1 sem NCM")) << c.nome;
        EXPECT_EQ(cabecalho(*n, QStringLiteral("status")).toString(), kStatusEmDigitacao) << c.nome;
        n->Encerrar();
    }
}

TEST_F(EmissaoNota, GeracaoGravaStatusEXmlJuntosOuNada)
{
    // a previous generation left an XML: a failed one takes it away
    auto n = pronta();
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET arquivo_gerado = '<velho/>' WHERE numero = :pN AND loja = 1"),
                        {{QStringLiteral(":pN"), n->Numero()}}, db);
    n->Recarregar();
    for (auto g : {ServicosTeste::Geracao::Falha, ServicosTeste::Geracao::Excecao}) {
        servicos.geracao = g;
        if (!n->Editando()) {
            ASSERT_TRUE(n->Alterar().Ok());
        }
        const RespostaNFe r = n->Salvar();
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(cabecalho(*n, QStringLiteral("status")).toString(), kStatusEmDigitacao);
        EXPECT_TRUE(cabecalho(*n, QStringLiteral("arquivo_gerado")).isNull());
    }
    EXPECT_EQ(n->Salvar().texto, QStringLiteral("A nota não está em edição."));
    ASSERT_TRUE(n->Alterar().Ok());
    servicos.geracao = ServicosTeste::Geracao::Falha;
    EXPECT_EQ(n->Salvar().texto, QStringLiteral("Item 1 sem NCM"));
    EXPECT_TRUE(n->Editando());

    // the authority already knows the note: nothing is generated
    servicos.consulta = QStringLiteral("NF-e já autorizada: dados atualizados");
    servicos.geracao = ServicosTeste::Geracao::Gerada;
    const int antes = servicos.geracoes;
    EXPECT_EQ(n->Salvar().texto, *servicos.consulta);
    EXPECT_EQ(servicos.geracoes, antes);

    servicos.consulta.reset();
    ASSERT_TRUE(n->Salvar().Ok());
    EXPECT_EQ(cabecalho(*n, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(cabecalho(*n, QStringLiteral("arquivo_gerado")).toString(), QStringLiteral("<NFe><infNFe Id=\"NFe35\"/></NFe>"));
    EXPECT_EQ(cabecalho(*n, QStringLiteral("nome_arquivo")).toString(), QStringLiteral("35-nfe.xml"));
    EXPECT_FALSE(n->Editando());
    EXPECT_FALSE(n->PerguntaAoFechar());
    const auto pedido = n->Encerrar();
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pedido->acao, nfedesk::PedidoGerenciaNFe::Acao::Transmitir);
    EXPECT_EQ(pedido->numero, n->Numero());

    // a contingency form asks for the print
    parametros.formaEmissao = 4;
    auto c = pronta();
    ASSERT_TRUE(c->Salvar().Ok());
    EXPECT_EQ(cabecalho(*c, QStringLiteral("status")).toString(), QStringLiteral("FS-DA"));
    EXPECT_EQ(c->Encerrar()->acao, nfedesk::PedidoGerenciaNFe::Acao::ImprimirContingencia);
}

TEST_F(EmissaoNota, FecharSalvaParaDepoisOuFicaAberta)
{
    auto n = pronta();
    ASSERT_TRUE(n->PerguntaAoFechar());
    EXPECT_EQ(n->ResponderFechamento(false).texto, QStringLiteral("Termine de Preencher a nota e Clique em Salvar Para Gerar a NFe"));
    EXPECT_EQ(cabecalho(*n, QStringLiteral("status")).toString(), kStatusIniciada);
    // a write that fails is told and the form stays
    QSqlDatabase c = qvrtest::openConnection(QStringLiteral("emissao_trava"));
    funcoes::AbreTransaction(c);
    funcoes::ExecuteSQL(QStringLiteral("SET lock_timeout = 0"), c);
    funcoes::ExecuteSQL(QStringLiteral("SELECT 1 FROM nota1 WHERE numero = :pN AND loja = 1 FOR UPDATE"), {{QStringLiteral(":pN"), n->Numero()}}, c);
    funcoes::ExecuteSQL(QStringLiteral("SET lock_timeout = '200ms'"), db);
    const RespostaNFe falha = n->ResponderFechamento(true);
    funcoes::ExecuteSQL(QStringLiteral("SET lock_timeout = 0"), db);
    funcoes::CancelaTransaction(c);
    EXPECT_FALSE(falha.Ok());
    EXPECT_TRUE(falha.erro);
    EXPECT_TRUE(n->PerguntaAoFechar());
    EXPECT_TRUE(n->ResponderFechamento(true).Ok());
    EXPECT_EQ(cabecalho(*n, QStringLiteral("status")).toString(), kStatusEmDigitacao);
}

TEST_F(EmissaoNota, RascunhoSobreviveAConexaoMorta)
{
    QSqlDatabase c = qvrtest::openConnection(QStringLiteral("emissao_morta"));
    const int pid = funcoes::ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, c).toInt();
    int numero = 0;
    {
        auto n = nota(1, c);
        ASSERT_TRUE(n->Nova().Ok());
        numero = n->Numero();
        ASSERT_TRUE(n->DefinirCliente(QStringLiteral("9002")).Ok());
        ASSERT_TRUE(n->Definir(QStringLiteral("inf_adicionais"), QStringLiteral("entregar pela manha")).Ok());
        ASSERT_TRUE(n->DefinirFrete(QStringLiteral("1")).Ok());
        funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}, db);
    }
    auto r = nota(1);
    ASSERT_TRUE(r->Abrir(numero).Ok());  // the dead connection's lease is gone
    EXPECT_EQ(r->Texto(QStringLiteral("nome_cliente")), QStringLiteral("LOJA BOA"));
    EXPECT_EQ(r->Texto(QStringLiteral("inf_adicionais")), QStringLiteral("ENTREGAR PELA MANHA"));
    EXPECT_EQ(r->Texto(QStringLiteral("frete")), QStringLiteral("1"));
    EXPECT_TRUE(r->Alterar().Ok());
}

TEST_F(EmissaoNota, ArrendamentoDeEdicaoEntreEstacoes)
{
    QSqlDatabase c1 = qvrtest::openConnection(QStringLiteral("emissao_est1"));
    QSqlDatabase c2 = qvrtest::openConnection(QStringLiteral("emissao_est2"));
    auto a = nota(1, c1);
    ASSERT_TRUE(a->Nova().Ok());
    auto b = nota(1, c2);
    const RespostaNFe r = b->Abrir(a->Numero());
    EXPECT_FALSE(r.Ok());
    // both are station 3: its other window, never "station 3" as another's
    EXPECT_TRUE(r.texto.contains(QStringLiteral("em outra janela desta estação (usuário ANA)"))) << qPrintable(r.texto);
    EXPECT_FALSE(b->Alterar().Ok());
    EXPECT_FALSE(b->Editando());
    EXPECT_FALSE(b->DefinirCliente(QStringLiteral("9001")).Ok());
    EXPECT_TRUE(nfedesk::EdicaoNFe::Detentor(c2, 1, a->Numero()).has_value());
    // the holder's own connection is not refused
    EXPECT_FALSE(nfedesk::EdicaoNFe::Detentor(c1, 1, a->Numero()).has_value());
    // the holder's connection killed frees it
    const int pid = funcoes::ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, c1).toInt();
    funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}, db);
    EXPECT_FALSE(nfedesk::EdicaoNFe::Detentor(c2, 1, a->Numero()).has_value());
    EXPECT_TRUE(b->Abrir(a->Numero()).Ok());
    EXPECT_TRUE(b->Alterar().Ok());
}

TEST_F(EmissaoNota, AlteracaoRecusadaPeloEstadoGravado)
{
    struct Caso {
        const char* nome;
        const char* sql;  // on the note (:pN)
    } casos[] = {
        {"autorizada", "UPDATE nota1 SET status = 'Autorizado o uso da NF-e', cstat = 100 WHERE numero = :pN AND loja = 1"},
        {"denegada", "UPDATE nota1 SET status = 'Uso Denegado', cstat = 301 WHERE numero = :pN AND loja = 1"},
        {"cancelada", "UPDATE nota1 SET status = 'NFe - Cancelada', cancela = 'S' WHERE numero = :pN AND loja = 1"},
        {"inutilizada", "UPDATE nota1 SET inutilizado = 'S' WHERE numero = :pN AND loja = 1"},
        {"pendente", "INSERT INTO nfe_operacoes (loja, numero, tipo, estacao) VALUES (1, :pN, 'autorizacao', 2)"},
        {"numa faixa sendo inutilizada", "INSERT INTO nfe_operacoes (loja, numero, numero_final, tipo, estacao) VALUES "
                                         "(1, CAST(:pN AS integer) - 1, CAST(:pN AS integer) + 1, 'inutilizacao', 2)"},
    };
    for (const Caso& c : casos) {
        auto n = pronta();
        n->Encerrar();
        funcoes::ExecuteSQL(QString::fromLatin1(c.sql), {{QStringLiteral(":pN"), n->Numero()}}, db);
        auto o = nota(1);
        o->Abrir(n->Numero());
        const int antes = servicos.validacoes;
        bool fechar = false;
        EXPECT_FALSE(o->Alterar(&fechar).Ok()) << c.nome;
        EXPECT_FALSE(o->Editando()) << c.nome;
        EXPECT_EQ(servicos.validacoes, antes) << c.nome << ": no request sent";
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfe_operacoes"), db);
    }
    // the authority says the number is authorised: the form closes
    auto n = pronta();
    n->Encerrar();
    servicos.validaTransmissao = false;
    bool fechar = false;
    EXPECT_EQ(n->Alterar(&fechar).texto, QStringLiteral("Dados da nota Atualizados, tente reimprimi-la"));
    EXPECT_TRUE(fechar);
    servicos.validaTransmissao = true;
    servicos.validaLanca = true;
    EXPECT_EQ(n->Alterar(&fechar).texto, QStringLiteral("Verifique a conexão com a internet, antes de alterar uma NFe"));
    EXPECT_FALSE(fechar);
    EXPECT_FALSE(n->Editando());
}

// A note another station's desk is sending is not altered: its journal's lock held before the
// form looks (nothing asked of the authority), taken while the form consults the authority (the
// lease given back), or the answer recorded meanwhile; the note's rows stay as the desk sent them.
TEST_F(EmissaoNota, AlteracaoRecusadaEnquantoOutraEstacaoTransmite)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("emissao_desk_outra"));
    nfedesk::DiarioOperacoes desk(qvrtest::openConnection(QStringLiteral("emissao_desk_diario")), 2, QStringLiteral("BIA"));
    struct Caso {
        const char* nome;
        bool antes;     // the desk holds the number before the form looks
        bool durante;   // the desk takes it while the form consults
        bool gravada;   // the desk records the authorisation while the form consults
        bool consulta;  // the form asked the authority
        const char* texto;
    } casos[] = {
        {"enviando antes", true, false, false, false,
         "A nota %1 está sendo transmitida agora em outra janela ou estação: aguarde o fim e tente de novo."},
        {"enviando durante a consulta", false, true, false, true,
         "A nota %1 está sendo transmitida agora em outra janela ou estação: aguarde o fim e tente de novo."},
        {"autorizada durante a consulta", false, false, true, true, "Esta NFe não pode ser alterada: Autorizado o uso da NF-e"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto n = pronta();
        n->Encerrar();
        const int numero = n->Numero();
        const QString antes = linhas(*n);
        if (c.antes)
            ASSERT_TRUE(desk.Travar(1, numero));
        servicos.duranteValidacao = [&] {
            if (c.durante)
                ASSERT_TRUE(desk.Travar(1, numero));
            if (c.gravada)
                funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Autorizado o uso da NF-e', cstat = 100 "
                                                   "WHERE numero = :pN AND loja = 1"),
                                    {{QStringLiteral(":pN"), numero}}, outra);
        };
        const int validacoes = servicos.validacoes;
        const RespostaNFe r = n->Alterar();
        servicos.duranteValidacao = nullptr;
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto).arg(numero));
        EXPECT_FALSE(n->Editando());
        EXPECT_EQ(servicos.validacoes - validacoes, c.consulta ? 1 : 0);
        // the lease is not kept: the desk may send it
        EXPECT_FALSE(nfedesk::EdicaoNFe::Detentor(outra, 1, numero).has_value());
        EXPECT_FALSE(n->Definir(QStringLiteral("inf_adicionais"), QStringLiteral("mudado")).Ok());
        if (!c.gravada)
            EXPECT_EQ(linhas(*n), antes);
        desk.Liberar(1, numero);
        if (!c.gravada)
            EXPECT_TRUE(n->Alterar().Ok()) << "free again";
    }
}

// A range whose voiding request is out (its journal row open, the authority's answer not recorded
// yet) is not handed to a new note: it would be voided under the clerk typing it. Ranges that follow
// one another are stepped past together; a settled voiding, another store's and a CT-e's do not count.
TEST_F(EmissaoNota, NovaNotaPassaDaFaixaQueEstaSendoInutilizada)
{
    ASSERT_TRUE(nota(1)->Nova().Ok());  // number 1
    struct Caso {
        const char* nome;
        const char* linhas;  // journal rows (loja, modelo, numero, numero_final, aberta)
        int esperado;
    } casos[] = {
        {"nenhuma", "", 2},
        {"aberta no proximo numero", "(1, 55, 3, 5, 'S')", 6},
        {"duas seguidas", "(1, 55, 7, 8, 'S'), (1, 55, 9, 10, 'S')", 11},
        {"fechada, de outra loja, de CT-e", "(1, 55, 12, 20, NULL), (2, 55, 12, 20, 'S'), (1, 57, 12, 20, 'S')", 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfe_operacoes"), db);
        if (*c.linhas)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfe_operacoes (loja, modelo, numero, numero_final, aberta, tipo, estacao) "
                                               "SELECT l, m, n, f, a, 'inutilizacao', 2 FROM (VALUES %1) v(l, m, n, f, a)")
                                    .arg(QString::fromLatin1(c.linhas)),
                                db);
        auto n = nota(1);
        ASSERT_TRUE(n->Nova().Ok());
        EXPECT_EQ(n->Numero(), c.esperado);
        n->Encerrar();
    }
}

// "Nova Nota" whose COMMIT answer is lost on the way (a relay cuts it): the header was committed,
// read back and opened in editing with its lease, so the clerk does not press it again and leave it
// behind under another number.
TEST_F(EmissaoNota, NovaNotaComRespostaDoCommitPerdida)
{
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("emissao_proxy"), [&](QSqlDatabase c) {
        auto n = nota(1, c);
        proxy.CortarProximoCommit();
        RespostaNFe r;
        EXPECT_NO_THROW(r = n->Nova());
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.Ok()) << qPrintable(r.texto);
        EXPECT_EQ(n->Numero(), 1);
        EXPECT_TRUE(n->Editando());
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM nota1 WHERE loja = 1")).toInt(), 1);
        EXPECT_TRUE(nfedesk::EdicaoNFe::Detentor(db, 1, 1).has_value());
        EXPECT_TRUE(n->DefinirCliente(QStringLiteral("9001")).Ok());
        n->Encerrar();
    });
}

// "Salvar e Gerar" whose recording of the document has its COMMIT answer lost (the form's own, or
// the generator's): with the connection made again the document found recorded is told generated;
// not made again, the clerk reads that whether the note was generated is not known and what to
// check, the note left in editing (not put back in entry over the fallen connection); saved again
// once the server answers, it is generated once more under its number and stands once.
TEST_F(EmissaoNota, GeracaoDeRespostaPerdidaNaoFicaDuasVezes)
{
    qvrtest::ProxyCommit proxy;
    servicos.geracao = ServicosTeste::Geracao::Gerada;
    struct Caso {
        const char* nome;
        bool volta;
        bool doGerador;
    };
    for (const Caso& k : {Caso{"conexão refeita", true, false}, Caso{"conexão não refeita", false, false},
                          Caso{"gravação do gerador, conexão não refeita", false, true}}) {
        SCOPED_TRACE(k.nome);
        int numero = 0;
        proxy.ComConexao(QStringLiteral("emissao_geracao_incerta"), [&](QSqlDatabase c) {
            auto n = pronta(1, c);
            numero = n->Numero();
            const int cortes = proxy.Cortes();
            servicos.duranteGeracao = [&] {
                if (k.doGerador) {
                    c.close();
                    throw funcoes::EDesfechoIncerto(EDatabaseError(QStringLiteral("server closed the connection unexpectedly")));
                }
                proxy.CortarProximoCommit();
                if (!k.volta) proxy.RecusarLigacoesAoCortar();
            };
            RespostaNFe r;
            EXPECT_NO_THROW(r = n->Salvar());
            servicos.duranteGeracao = nullptr;
            proxy.RecusarLigacoes(false);
            if (k.volta) {
                EXPECT_EQ(proxy.Cortes(), cortes + 1);
                EXPECT_TRUE(r.Ok()) << qPrintable(r.texto);
                EXPECT_FALSE(n->Editando());
            } else {
                EXPECT_EQ(proxy.Cortes(), cortes + (k.doGerador ? 0 : 1));
                EXPECT_TRUE(r.erro);
                EXPECT_TRUE(r.texto.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a nota %1 gerada era "
                                                              "gravada e não pôde ser refeita: não se sabe se ela ficou gerada.")
                                                   .arg(numero)))
                    << qPrintable(r.texto);
                EXPECT_TRUE(n->Editando());
                ASSERT_TRUE(funcoes::ConexaoDeVolta(c));  // the server answers again
                r = n->Salvar();
                EXPECT_TRUE(r.Ok()) << qPrintable(r.texto);
            }
            n->Encerrar();
        });
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || ':' || string_agg(status, ',') FROM nota1 WHERE loja = 1 AND numero = :pN"),
                        {{QStringLiteral(":pN"), numero}})
                      .toString(),
                  QStringLiteral("1:Gerada"));
    }
}

// "Nova Nota" whose COMMIT answer is lost with the connection not made again (the server wrote the
// header): the clerk reads that whether the note was made is not known, no note is left in editing,
// and the next "Nova Nota" once the server answers opens that header instead of a second one.
TEST_F(EmissaoNota, NovaNotaDeDesfechoIncertoPedidaDeNovoAbreAMesma)
{
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("emissao_nova_incerta"), [&](QSqlDatabase c) {
        auto n = nota(1, c);
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        RespostaNFe r;
        EXPECT_NO_THROW(r = n->Nova());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.erro);
        EXPECT_TRUE(r.texto.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a nota 1 era criada e não "
                                                      "pôde ser refeita: não se sabe se ela foi gravada.")))
            << qPrintable(r.texto);
        EXPECT_EQ(n->Numero(), 0);
        EXPECT_FALSE(n->Editando());
        ASSERT_TRUE(funcoes::ConexaoDeVolta(c));  // the server answers again
        r = n->Nova();
        EXPECT_TRUE(r.Ok()) << qPrintable(r.texto);
        EXPECT_EQ(n->Numero(), 1);
        EXPECT_TRUE(n->Editando());
        EXPECT_TRUE(nfedesk::EdicaoNFe::Detentor(db, 1, 1).has_value());
        EXPECT_TRUE(n->DefinirCliente(QStringLiteral("9001")).Ok());
        n->Encerrar();
        // with nothing left behind, the next one is a note of its own
        ASSERT_TRUE(n->Nova().Ok());
        EXPECT_EQ(n->Numero(), 2);
        n->Encerrar();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM nota1 WHERE loja = 1")).toString(),
              QStringLiteral("1,2"));
}

}  // namespace

namespace {

// A line, a linked coupon or a referenced key included in the note being typed whose commit's answer
// is lost: with the connection made again the row is found by its key and told included (told
// failed, the clerk's second try left it twice in the note); not made again, the clerk reads that
// whether it was included is not known and what to check. Either way it stands once.
TEST_F(EmissaoNota, FilhoDeRespostaPerdidaFicaUmaVez)
{
    struct Caso {
        const char* nome;
        const char* tabela;
        std::function<RespostaNFe(NotaNFe&)> incluir;
        const char* gravando;
    };
    const Caso casos[] = {
        {"item", "nota2",
         [](NotaNFe& n) {
             return n.IncluirItem() > 0 ? RespostaNFe::Sim() : RespostaNFe::Nao(QStringLiteral("sem linha"));
         },
         nullptr},
        {"cupom", "nota4", [](NotaNFe& n) { return n.IncluirCupom(QStringLiteral("001"), QStringLiteral("000123"), QStringLiteral("2D")); },
         "o cupom 000123 do ECF 001 era incluído"},
        {"chave", "nota_referenciadas",
         [](NotaNFe& n) { return n.IncluirReferenciada(QStringLiteral("35240112345678000195550010000000011000000011")); },
         "a chave 35240112345678000195550010000000011000000011 era incluída"},
    };
    qvrtest::ProxyCommit proxy;
    for (const Caso& k : casos) {
        for (const bool volta : {true, false}) {
            SCOPED_TRACE(std::string(k.nome) + (volta ? " com a conexão refeita" : " sem a conexão refeita"));
            int numero = 0;
            proxy.ComConexao(QStringLiteral("emissao_filho_incerto"), [&](QSqlDatabase c) {
                auto n = nota(1, c);
                ASSERT_TRUE(n->Nova().Ok());
                ASSERT_TRUE(n->Editando());
                numero = n->Numero();
                const int cortes = proxy.Cortes();
                proxy.CortarProximoCommit();
                if (!volta) proxy.RecusarLigacoesAoCortar();
                RespostaNFe r;
                bool incerto = false;
                try {
                    r = k.incluir(*n);
                } catch (const funcoes::EDesfechoIncerto&) {
                    incerto = true;
                } catch (const std::exception& e) {
                    r = RespostaNFe::Nao(QString::fromUtf8(e.what()));
                }
                proxy.RecusarLigacoes(false);
                EXPECT_EQ(proxy.Cortes(), cortes + 1);
                if (volta) {
                    EXPECT_TRUE(r.Ok()) << qPrintable(r.texto);
                } else if (!k.gravando) {
                    EXPECT_TRUE(incerto);  // the items' panel tells it
                } else {
                    EXPECT_TRUE(r.erro);
                    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") +
                                                   QString::fromUtf8(k.gravando) +
                                                   QStringLiteral(" e não pôde ser refeita: não se sabe se ela foi incluída "
                                                                  "na nota.")))
                        << qPrintable(r.texto);
                }
                n->Descartar();
            });
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pN AND loja = 1").arg(QLatin1String(k.tabela)),
                            {{QStringLiteral(":pN"), numero}})
                          .toInt(),
                      1);
        }
    }
}

}  // namespace
