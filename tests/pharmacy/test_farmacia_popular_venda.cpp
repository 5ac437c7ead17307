// The popular-pharmacy programme on the open sale at its stand-in: the prescription date checked
// before anything is sent; the request gives the programme items their answer (written to the
// station's work rows, the totals following) and keeps the accepted request in the station's row;
// the payment refuses an item not authorised; the confirmation after the commit with the sale's
// number records the coupon, prints it and forgets the request; a sale printed again prints its
// stored coupon, a reversed one nothing.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "pharmacy/ui/farmacia_popular_venda.h"
#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "products/estoque.h"
#include "sales/payment/pagamento_aberto.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/print/impressao_venda.h"
#include "sales/screen/layout_tela.h"
#include "sales/screen/totais_venda.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/venda_aberta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/disco_cheio.h"
#include "support/farmacia/standin_fp.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace farmacia::ui;

namespace {

constexpr int kEstacaoFP = 94;
const QDate kHojeFP(2026, 12, 10);

QSqlDatabase bancoFP()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("fp_venda"));
    return db;
}
void sqlFP(const QString& t, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(t, p, bancoFP()); }
QString textoFP(const QString& t) { return funcoes::ValorSQL(t, {}, bancoFP()).toString(); }

class VendaFP : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(bancoFP());
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeFP, QTime(10, 0)); });
        funcoes::vParametrosEstacao = QString::number(kEstacaoFP);
        ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP()).isEmpty());
    }
    void SetUp() override
    {
        servico.credenciais(QStringLiteral("farm01"), QStringLiteral("fp-senha"));
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPHomologacao"), servico.url());
        programa = pasta.filePath(QStringLiteral("assina.sh"));
        QFile f(programa);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho \"DNA|$2\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPProgramaAssinatura"), programa);
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        sqlFP(QStringLiteral(
            "DELETE FROM farmacia_popular; DELETE FROM farmacia_popular_solicitacao; DELETE FROM parametros_nota WHERE estacao = 94; "
            "DELETE FROM parametros_venda WHERE estacao = 94; DELETE FROM parametros_produtos WHERE estacao = 94; "
            "DELETE FROM parametros_balanca WHERE estacao = 94; DELETE FROM parametros_gerais_movimento WHERE estacao = 94; "
            "DELETE FROM produtos WHERE codigo IN (7891234567895, 7890000000017); DELETE FROM vendedores WHERE codigo = 9401; "
            "DELETE FROM medicos WHERE codigo = 9401; DELETE FROM clientes WHERE codigo = 9401; DELETE FROM caixa WHERE estacao = 94"));
        sqlFP(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (94, '2026-12-10', 'N', 94, 1)"));
        UFuncoesCaixa::vNumeroCaixa = 94;
        UFuncoesCaixa::vTurno = 1;
        sqlFP(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, farmaciapopular_modo, farmaciapopular_usuario, "
                             "farmaciapopular_senha) VALUES (94, 2, '11.222.333/0001-81', 'H', 'farm01', :s)"),
              {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("fp-senha"))}});
        sqlFP(QStringLiteral("INSERT INTO vendedores (codigo, nome, cpf, senhafp, comissao) VALUES (9401, 'ANA', '529.982.247-25', :s, 0)"),
              {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("vend-1"))}});
        sqlFP(QStringLiteral(
            "INSERT INTO clientes (codigo, nome, cpf, pontos, credito_compra) VALUES (9401, 'PACIENTE', '111.444.777-35', 0, 0);"
            "INSERT INTO medicos (codigo, nome, uf, crm) VALUES (9401, 'DRA LIMA', 'SP', 12345);"
            "INSERT INTO parametros_venda (estacao, iniciar_venda_tipo, permitir_produto_sem_estoque, iniciar_codigo_cliente, "
            "codigo_cliente, iniciar_codigo_vendedor, codigo_vendedor, permite_qtd_negativa) VALUES (94, 'V', 'S', 'S', 9401, 'S', "
            "9401, false);"
            "INSERT INTO parametros_produtos (estacao) VALUES (94);"
            "INSERT INTO parametros_balanca (estacao, modelo) VALUES (94, 'Toledo');"
            "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (94, 'A');"
            "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, preco_prazo, custo, ncm, fp, "
            "qtd_fracionada, preco_farmaciapopular) VALUES "
            "(7891234567895, 'LOSARTANA', 'CX', 100, 0, true, 30.00, 30.00, 10, '30049099', 'S', 30, 0.40), "
            "(7890000000017, 'METFORMINA', 'CX', 100, 0, true, 20.00, 20.00, 8, '30049099', 'S', 30, 0.30)"));
    }

    TelaVenda::VendaAberta& abrir()
    {
        venda = std::make_unique<TelaVenda::VendaAberta>(bancoFP(), kEstacaoFP);
        EXPECT_TRUE(venda->Abrir());
        venda->IniciarVenda(false);
        venda->Parametros().ramoAtividade = 4;
        return *venda;
    }

    // The programme's medicines on the sale, one box of each a day, prescribed today by the doctor.
    static void receita(TelaVenda::VendaAberta& v, std::initializer_list<const char*> codigos)
    {
        for (const char* c : codigos) {
            v.IncluirProduto(QString::fromLatin1(c));
            v.AlterarPosologia(int(v.Itens().size()) - 1, Decimal::fromInt(1));
        }
        ASSERT_TRUE(v.SelecionarMedico(9401));
        v.DefinirDataPrescricao(kHojeFP);
    }

    ContextoFPVenda contexto()
    {
        ContextoFPVenda c = ContextoFPVendaPadrao(2);
        c.hoje = [] { return kHojeFP; };
        c.mostrar = [this](const QString& t) { mostrados << t; };
        c.imprimir = [this](const QStringList& linhas, int) {
            impressos << linhas;
            return true;
        };
        return c;
    }

    void TearDown() override
    {
        TelaVenda::FarmaciaPopularTela().confirmar = {};
        venda.reset();
    }

    qvrtest::StandinFP servico;
    QTemporaryDir pasta;
    QString programa;
    std::unique_ptr<TelaVenda::VendaAberta> venda;
    QStringList mostrados;
    QList<QStringList> impressos;
};

TEST_F(VendaFP, SolicitacaoConfirmacaoECupom)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("7891234567895"));
    v.IncluirProduto(QStringLiteral("7890000000017"));
    ASSERT_EQ(v.Itens().size(), 2u);
    ASSERT_TRUE(v.Itens()[0].fp);
    v.AlterarPosologia(0, Decimal::fromInt(1));
    v.AlterarPosologia(1, Decimal::fromInt(2));
    ASSERT_TRUE(v.SelecionarMedico(9401));
    // a prescription over 180 days old: said, nothing sent
    v.DefinirDataPrescricao(kHojeFP.addDays(-181));
    EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
    EXPECT_EQ(caixas.last().text, QStringLiteral("A Data da Receita não pode Superar 180 Dias!"));
    EXPECT_TRUE(servico.chamadas().empty());
    v.DefinirDataPrescricao(kHojeFP.addDays(-180));
    servico.recusarMedicamento(QStringLiteral("7890000000017"));
    ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
    EXPECT_EQ(v.Itens()[0].autorizacao, QStringLiteral("Pré Autorizado"));
    EXPECT_EQ(v.Itens()[1].autorizacao, QStringLiteral("Não Autorizado"));
    {
        // the screen's rows show what the programme answered, in black on yellow
        TelaVenda::ModeloItensVenda grade(v);
        const auto coluna = [](const char* nome) {
            for (size_t i = 0; i < TelaVenda::ColunasItens().size(); ++i)
                if (QLatin1String(TelaVenda::ColunasItens()[i].coluna) == QLatin1String(nome)) return int(i);
            return -1;
        };
        const int autorizacao = coluna("autorizacao"), paciente = coluna("valor_paciente");
        ASSERT_GE(autorizacao, 0);
        ASSERT_GE(paciente, 0);
        EXPECT_EQ(grade.data(grade.index(0, autorizacao), Qt::DisplayRole).toString(), QStringLiteral("Pré Autorizado"));
        EXPECT_EQ(grade.data(grade.index(1, autorizacao), Qt::DisplayRole).toString(), QStringLiteral("Não Autorizado"));
        EXPECT_EQ(grade.data(grade.index(0, paciente), Qt::DisplayRole).toString(), v.Itens()[0].valorPaciente.toStringBR(2, true));
        EXPECT_EQ(grade.data(grade.index(0, paciente), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(grade.data(grade.index(0, paciente), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    }
    {
        // taken up again after a restart, the authorised row keeps its total and the sale what it was
        const Currency linha = v.Itens()[0].linha.valorTotal, total = v.Cabecalho().totais.total;
        EXPECT_EQ(linha, v.Itens()[0].valorPaciente + v.Itens()[0].valorDatasus);
        TelaVenda::VendaAberta retomada(bancoFP(), kEstacaoFP);
        ASSERT_TRUE(retomada.Abrir());
        caixas.answer(true);
        ASSERT_TRUE(retomada.IniciarVenda(true));
        ASSERT_EQ(retomada.Itens().size(), 2u);
        EXPECT_EQ(retomada.Itens()[0].linha.valorTotal, linha);
        EXPECT_EQ(retomada.Cabecalho().totais.total, total);
    }
    EXPECT_EQ(textoFP(QStringLiteral("SELECT string_agg(COALESCE(autorizacao, '-'), '|' ORDER BY num_item) FROM tmpvendas2_94")),
              QStringLiteral("Pré Autorizado|Não Autorizado"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT co_solicitacao || '|' || nu_autorizacao || '|' || cpf_paciente FROM "
                                     "farmacia_popular_solicitacao WHERE estacao = 94")),
              QStringLiteral("1|0000123|111.444.777-35"));
    ASSERT_EQ(mostrados.size(), 1);
    // the payment refuses the item the programme did not authorise
    TelaVenda::DadosPagamento d;
    d.ramoAtividade = 4;
    d.itens = 2;
    d.subTotal = Currency::fromInt(1);
    d.codigoCliente = d.codigoVendedor = QStringLiteral("9401");
    for (const auto& it : v.Itens()) d.farmaciaPopular.push_back({it.fp, it.autorizacao});
    const auto recusa = TelaVenda::VerificaPagamento(d);
    ASSERT_TRUE(recusa);
    EXPECT_TRUE(recusa->mensagem.startsWith(QStringLiteral("Existe um Produto Que não foi autorizado")));
    d.farmaciaPopular.pop_back();
    EXPECT_FALSE(TelaVenda::VerificaPagamento(d));

    // after the commit, with the sale's number
    const auto c = ConfirmarFPVenda(v, 4321, contexto());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->confirmada);
    EXPECT_TRUE(c->erroRegistro.isEmpty());
    EXPECT_EQ(servico.chamadas().back().operacao, QStringLiteral("confirmarRecebimento"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT numero_cupom || '|' || autorizada || '|' || cpf_paciente FROM farmacia_popular")),
              QStringLiteral("4321|S|11144477735"));
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(impressos[0], (QStringList{QStringLiteral("FARMACIA POPULAR"), QStringLiteral("AUTORIZACAO 0000123"), QStringLiteral("OBRIGADO")}));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular_solicitacao")), QStringLiteral("0"));
    // nothing left to confirm twice
    EXPECT_FALSE(ConfirmarFPVenda(v, 4321, contexto()));

    // the sale printed again prints its coupon; reversed, nothing
    ImprimirCupomDaVenda(bancoFP(), kEstacaoFP, 4321, contexto());
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos[1], impressos[0]);
    sqlFP(QStringLiteral("UPDATE farmacia_popular SET estornada = 'S'"));
    ImprimirCupomDaVenda(bancoFP(), kEstacaoFP, 4321, contexto());
    EXPECT_EQ(impressos.size(), 2);
}

// The linked coupon's file that cannot be written (the disk takes only some of it, here the
// file-size limit; a folder stands under its name) is told as an error naming it; the coupon is
// printed all the same, the sale's row keeps it, and an earlier file stays as it was.
TEST_F(VendaFP, CupomQueNaoPodeSerGravadoEDito)
{
    const QString arquivo = farmacia::popular::ArquivoCupomFP(kEstacaoFP);
    struct Caso {
        const char* nome;
        rlim_t limite;  // 0: none
        bool pasta;     // a folder under the file's name
    };
    const Caso casos[] = {{"disco cheio", 16, false}, {"pasta no lugar do arquivo", 0, true}};
    int numero = 4340;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        QDir(arquivo).removeRecursively();
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(arquivo));
        } else {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        platform::ScriptedMessageBox caixas;
        // each case a sale of its own, the earlier one's rows gone as after its posting
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        TelaVenda::VendaAberta& v = abrir();
        receita(v, {"7891234567895"});
        ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
        impressos.clear();
        std::optional<farmacia::popular::Confirmacao> r;
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            r = ConfirmarFPVenda(v, ++numero, contexto());
        }
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->confirmada);
        EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Cupom vinculado do Farmácia Popular: Não foi possível gravar o arquivo %1. "
                                                     "Verifique se a pasta existe, se há permissão de gravação nela e espaço "
                                                     "livre no disco.")
                                          .arg(arquivo));
        ASSERT_EQ(impressos.size(), 1);
        EXPECT_EQ(impressos[0], (QStringList{QStringLiteral("FARMACIA POPULAR"), QStringLiteral("AUTORIZACAO 0000123"), QStringLiteral("OBRIGADO")}));
        EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular WHERE numero_cupom = %1").arg(numero)), QStringLiteral("1"));
        if (!c.pasta) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        }
    }
    QDir(arquivo).removeRecursively();
}

// The sale's print step prints the stored coupon on the station's receipt printer, in the
// station's port mode: the bytes the printer gets.
TEST_F(VendaFP, CupomNaImpressoraPeloPassoDaImpressaoDaVenda)
{
    platform::FixedPrinterProvider provedor{{QStringLiteral("Balcao")}, QStringLiteral("Balcao")};
    platform::Printers::setProvider(&provedor);
    platform::CaptureSink captura;
    LigarFarmaciaPopularVenda([] { return 2; });
    sqlFP(QStringLiteral("UPDATE parametros_venda SET porta = '02 - compacta' WHERE estacao = 94"));
    sqlFP(QStringLiteral("INSERT INTO farmacia_popular (numero_cupom, autorizada, estornada, data_emissao, numero_autorizacao, "
                         "cupom_vinculado) VALUES (4322, 'S', 'N', '2026-12-10', '0000123', "
                         "'FARMACIA POPULAR\r\nAUTORIZACAO 0000123\r\n' || repeat('X', 50))"));
    UFuncoesVendas::ExtrasImpressao extras;
    extras.contexto.db = bancoFP();
    extras.contexto.estacao = kEstacaoFP;
    extras.FarmaciaPopular(4322);
    const auto jobs = captura.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Balcao"));
    QByteArray esperado("\x1b@\x1b\x21\x01", 5);
    esperado += QByteArray(46, '-') + "\r\n\r\n";
    esperado += QByteArray(16, ' ') + "FARMACIA POPULAR" + QByteArray(16, ' ') + "\r\n";
    esperado += QByteArray(14, ' ') + "AUTORIZACAO 0000123" + QByteArray(15, ' ') + "\r\n";
    esperado += QByteArray(48, 'X') + "\r\n";
    esperado += "\r\n\r\n\r\n\x1bm";
    EXPECT_EQ(jobs[0].data, esperado);
    // reversed: the sale's print prints no coupon
    sqlFP(QStringLiteral("UPDATE farmacia_popular SET estornada = 'S' WHERE numero_cupom = 4322"));
    extras.FarmaciaPopular(4322);
    EXPECT_EQ(captura.jobs().size(), 1u);
    UFuncoesVendas::ImpressaoFarmaciaPopular() = {};
    TelaVenda::FarmaciaPopularTela().solicitar = {};
    platform::Printers::setProvider(nullptr);
}

TEST_F(VendaFP, SolicitacaoRecusadaNaoGuardaNada)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    EXPECT_FALSE(SolicitarFPVenda(v, contexto()));  // no prescription date: both date messages
    EXPECT_EQ(caixas.count(), 2);
    v.IncluirProduto(QStringLiteral("7891234567895"));
    v.AlterarPosologia(0, Decimal::fromInt(1));
    ASSERT_TRUE(v.SelecionarMedico(9401));
    sqlFP(QStringLiteral("UPDATE parametros_nota SET farmaciapopular_usuario = 'outro' WHERE estacao = 94"));
    EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular_solicitacao")), QStringLiteral("0"));
    EXPECT_FALSE(ConfirmarFPVenda(v, 1, contexto()));
}

// The patient's CPF sent: the one typed at the counter, whatever the customer; the customer's
// registered one when none is typed; the default customer without a CPF and none typed is refused
// before anything is sent.
TEST_F(VendaFP, CpfDigitadoEnviado)
{
    sqlFP(QStringLiteral("DELETE FROM clientes WHERE codigo = 9402; "
                         "INSERT INTO clientes (codigo, nome, cpf, pontos, credito_compra) VALUES (9402, 'CONSUMIDOR', NULL, 0, 0)"));
    struct Caso {
        int cliente;
        const char* digitado;  // nullptr: the box as the customer left it
        const char* enviado;   // nullptr: refused
    } casos[] = {{9401, nullptr, "11144477735"},
                 {9401, "529.982.247-25", "52998224725"},
                 {9402, "529.982.247-25", "52998224725"},
                 {9402, "52998224725", "52998224725"},
                 {9402, nullptr, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.cliente) + " " + (c.digitado ? c.digitado : "-"));
        platform::ScriptedMessageBox caixas;
        TelaVenda::VendaAberta& v = abrir();
        ASSERT_TRUE(v.SelecionarCliente(c.cliente));
        if (c.digitado) ASSERT_TRUE(v.DefinirCpfCnpj(QString::fromLatin1(c.digitado)));
        receita(v, {"7891234567895"});
        const size_t antes = servico.chamadas().size();
        const bool autorizada = SolicitarFPVenda(v, contexto());
        if (!c.enviado) {
            EXPECT_FALSE(autorizada);
            EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("CPF do Paciente é Obrigatório"))) << caixas.last().text.toStdString();
            EXPECT_EQ(servico.chamadas().size(), antes);
        } else {
            EXPECT_TRUE(autorizada) << caixas.last().text.toStdString();
            ASSERT_EQ(servico.chamadas().size(), antes + 1);
            EXPECT_EQ(servico.chamadas().back().in0.texto(QStringLiteral("nuCpf")), QString::fromLatin1(c.enviado));
        }
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        sqlFP(QStringLiteral("DELETE FROM farmacia_popular_solicitacao"));
    }
}

// The sale's request asked again (its answer lost on the way, or F1 pressed once more) goes with the
// code the programme already holds it by, not as a second request; another patient's is a new one.
TEST_F(VendaFP, SolicitacaoPedidaDeNovoLevaOMesmoCodigo)
{
    struct Caso {
        const char* nome;
        int perdidas;        // answers of the first request lost
        bool primeiraAceita; // what the first press tells
    } casos[] = {{"resposta perdida", 1, false}, {"pedida de novo", 0, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        platform::ScriptedMessageBox caixas;
        // each case a sale of its own, the earlier one's rows gone as after its posting
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        TelaVenda::VendaAberta& v = abrir();
        receita(v, {"7891234567895"});
        const size_t antes = servico.chamadas().size();
        servico.perderRespostas(c.perdidas);
        EXPECT_EQ(SolicitarFPVenda(v, contexto()), c.primeiraAceita);
        ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
        const auto chamadas = servico.chamadas();
        ASSERT_EQ(chamadas.size(), antes + 2);
        const QString codigo = chamadas[antes].in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
        EXPECT_FALSE(codigo.isEmpty());
        EXPECT_EQ(chamadas[antes + 1].in0.texto(QStringLiteral("coSolicitacaoFarmacia")), codigo);
        EXPECT_EQ(textoFP(QStringLiteral("SELECT co_solicitacao || '|' || aceita FROM farmacia_popular_solicitacao WHERE estacao = 94")),
                  codigo + QStringLiteral("|S"));

        // another patient typed on the sale: a request of its own
        ASSERT_TRUE(v.DefinirCpfCnpj(QStringLiteral("529.982.247-25")));
        ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
        const QString outro = servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
        EXPECT_NE(outro, codigo);
        EXPECT_EQ(textoFP(QStringLiteral("SELECT co_solicitacao FROM farmacia_popular_solicitacao WHERE estacao = 94")), outro);

        // confirmed with the sale, the next sale's request is a new one
        ASSERT_TRUE(ConfirmarFPVenda(v, 4400, contexto()));
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        TelaVenda::VendaAberta& nova = abrir();
        receita(nova, {"7891234567895"});
        ASSERT_TRUE(SolicitarFPVenda(nova, contexto())) << caixas.last().text.toStdString();
        const QString proxima = servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
        EXPECT_NE(proxima, codigo);
        EXPECT_NE(proxima, outro);
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
        sqlFP(QStringLiteral("DELETE FROM farmacia_popular_solicitacao; DELETE FROM farmacia_popular"));
    }
}

// The confirmation after the sale's commit whose answer is lost (the programme may hold it): the
// sale is posted and its request goes with it; the same patient's next sale asks with a code of its
// own, never with the posted sale's.
TEST_F(VendaFP, ConfirmacaoSemRespostaNaoPassaOCodigoAProximaVenda)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    receita(v, {"7891234567895"});
    ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
    const QString codigo = servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
    servico.perderRespostas(1);
    EXPECT_THROW(ConfirmarFPVenda(v, 4500, contexto()), std::exception);
    EXPECT_EQ(servico.chamadas().back().operacao, QStringLiteral("confirmarAutorizacao"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular_solicitacao WHERE estacao = 94")), QStringLiteral("0"));

    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
    TelaVenda::VendaAberta& nova = abrir();
    receita(nova, {"7891234567895"});
    ASSERT_TRUE(SolicitarFPVenda(nova, contexto())) << caixas.last().text.toStdString();
    const QString proxima = servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
    EXPECT_FALSE(proxima.isEmpty());
    EXPECT_NE(proxima, codigo);
    // nothing of the posted sale is confirmed by the next one's payment
    const auto c = ConfirmarFPVenda(nova, 4501, contexto());
    ASSERT_TRUE(c);
    EXPECT_EQ(servico.chamadas().back().in0.texto(QStringLiteral("nuCupomFiscal")), QStringLiteral("4501"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT string_agg(numero_cupom::text, '|') FROM farmacia_popular")), QStringLiteral("4501"));
}

// An authorised request asked again whose answer is lost (or answered for another request): what
// the programme now holds for it is not known and the station's row no longer holds the accepted
// answer, so the item is no longer told authorised (paid at the counter, it would never be confirmed
// after the commit). Asked again, it goes with its code, and the sale's payment confirms it.
TEST_F(VendaFP, PedidoDeNovoSemRespostaNaoDeixaAutorizacaoSemConfirmacao)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    receita(v, {"7891234567895"});
    ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
    ASSERT_EQ(v.Itens()[0].autorizacao, QStringLiteral("Pré Autorizado"));
    const QString codigo = servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia"));
    struct Caso {
        const char* nome;
        int perdidas;
        const char* outra;  // the answer names another request
    } casos[] = {{"resposta perdida", 1, ""}, {"resposta de outra solicitação", 0, "999"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servico.perderRespostas(c.perdidas);
        servico.outraSolicitacao(QString::fromLatin1(c.outra));
        caixas.answer(false);  // not outside the programme
        caixas.answer(false);  // nor out of the sale
        EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
        servico.outraSolicitacao(QString());
        ASSERT_EQ(v.Itens().size(), 1u);
        EXPECT_NE(v.Itens()[0].autorizacao, QStringLiteral("Pré Autorizado"));
        EXPECT_TRUE(v.Itens()[0].valorDatasus.isZero());
        EXPECT_TRUE(v.Cabecalho().totais.subtotalDatasus.isZero());
        EXPECT_FALSE(ConfirmarFPVenda(v, 4600, contexto()));

        ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
        EXPECT_EQ(servico.chamadas().back().in0.texto(QStringLiteral("coSolicitacaoFarmacia")), codigo);
        EXPECT_EQ(v.Itens()[0].autorizacao, QStringLiteral("Pré Autorizado"));
    }
    const auto confirmacao = ConfirmarFPVenda(v, 4601, contexto());
    ASSERT_TRUE(confirmacao);
    EXPECT_TRUE(confirmacao->confirmada);
    EXPECT_EQ(textoFP(QStringLiteral("SELECT string_agg(numero_cupom::text, '|') FROM farmacia_popular")), QStringLiteral("4601"));
}

// A medicine goes by its EAN (its code when it has none); one without the programme's price is
// refused by name, nothing sent at 0,00.
TEST_F(VendaFP, CodigoDeBarrasEPrecoDoPrograma)
{
    sqlFP(QStringLiteral("UPDATE produtos SET codigo_ean = '7896004700014' WHERE codigo = 7891234567895"));
    {
        platform::ScriptedMessageBox caixas;
        TelaVenda::VendaAberta& v = abrir();
        receita(v, {"7891234567895", "7890000000017"});
        ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
        QStringList barras;
        for (const auto& m : servico.chamadas().back().in0.lista(QStringLiteral("arrMedicamentoDTO")))
            barras << m.texto(QStringLiteral("coCodigoBarra"));
        EXPECT_EQ(barras, (QStringList{QStringLiteral("7896004700014"), QStringLiteral("7890000000017")}));
    }
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFP), bancoFP());
    sqlFP(QStringLiteral("DELETE FROM farmacia_popular_solicitacao; "
                         "UPDATE produtos SET preco_farmaciapopular = 0 WHERE codigo = 7890000000017"));
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    receita(v, {"7891234567895", "7890000000017"});
    const size_t antes = servico.chamadas().size();
    EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O produto 7890000000017 - METFORMINA não tem preço do Programa "
                                                               "Farmácia Popular")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(servico.chamadas().size(), antes);
}

// The payment posts the sale and then hands it, with the number it got, to the programme's
// confirmation; a confirmation that throws is told and the sale stays posted.
TEST_F(VendaFP, PagamentoConfirmaDepoisDoLancamento)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("7891234567895"));
    v.AlterarPosologia(0, Decimal::fromInt(1));
    ASSERT_TRUE(v.SelecionarMedico(9401));
    v.DefinirDataPrescricao(kHojeFP.addDays(-10));
    ASSERT_TRUE(SolicitarFPVenda(v, contexto()));
    // 12,00 of tablets: the programme's 10,80 off what the patient pays
    EXPECT_EQ(v.Itens()[0].linha.valorTotal, Currency::fromString(QStringLiteral("12.00")));
    EXPECT_EQ(v.Cabecalho().totais.subTotal, Currency::fromString(QStringLiteral("1.20")));
    EXPECT_EQ(v.Cabecalho().totais.subtotalDatasus, Currency::fromString(QStringLiteral("10.80")));
    QList<int> numeros;
    bool falhar = false;
    TelaVenda::FarmaciaPopularTela().confirmar = [&](TelaVenda::VendaAberta& venda, int numero) {
        numeros << numero;
        if (falhar) throw std::runtime_error("sem resposta");
        ConfirmarFPVenda(venda, numero, contexto());
    };
    auto pagar = [&] {
        PagamentoVenda::ContextoPagamento c;
        c.abrirGaveta = [] {};
        c.dialogo = [](PagamentoVenda::PagamentoAberto& p) {
            p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
            if (!p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(v, c);
    };
    const auto r = pagar();
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    ASSERT_EQ(numeros, QList<int>{r.numero});
    EXPECT_EQ(textoFP(QStringLiteral("SELECT numero_cupom || '|' || autorizada FROM farmacia_popular")),
              QString::number(r.numero) + QStringLiteral("|S"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT dinheiro::numeric(14,2)::text FROM vendas1 WHERE numero = %1").arg(r.numero)), QStringLiteral("1.20"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular_solicitacao")), QStringLiteral("0"));
    EXPECT_EQ(impressos.size(), 1);
    EXPECT_TRUE(v.Itens().empty());

    // the next one: the confirmation fails, the sale stays posted and the cashier is told
    v.Parametros().ramoAtividade = 4;  // the next sale reads its parameters again; the test's segment is set by hand
    v.IncluirProduto(QStringLiteral("7891234567895"));
    v.AlterarPosologia(0, Decimal::fromInt(1));
    ASSERT_TRUE(v.SelecionarMedico(9401));
    v.DefinirDataPrescricao(kHojeFP.addDays(-10));
    ASSERT_TRUE(SolicitarFPVenda(v, contexto())) << caixas.last().text.toStdString();
    falhar = true;
    const auto r2 = pagar();
    ASSERT_TRUE(r2.lancado);
    EXPECT_EQ(numeros.size(), 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não foi possivel cOncluir a Venda problemas no Farmacia Popular"));
    EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE numero = %1").arg(r2.numero)), QStringLiteral("1"));
}

// The request is checked before it is sent: no doctor and no prescribed dosage are told, each by
// name, and nothing reaches the service. With the service stopped during the sale the cashier reads
// in Portuguese what happened and what to do, and finishes the sale: the programme's items sold
// outside it at the normal price, or taken out of the sale.
TEST_F(VendaFP, PedidoConferidoAntesEServicoForaDoArNaoPrendeAVenda)
{
    platform::ScriptedMessageBox caixas;
    TelaVenda::VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("7891234567895"));
    v.DefinirDataPrescricao(kHojeFP.addDays(-10));
    EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.shown().front().text,
              QStringLiteral("Informe o médico da receita (com o CRM) para vender pelo Programa Farmácia Popular.\r"
                             "Informe a quantidade prescrita na receita (posologia) do produto LOSARTANA."));
    EXPECT_TRUE(servico.chamadas().empty());
    ASSERT_TRUE(v.SelecionarMedico(9401));
    v.AlterarPosologia(0, Decimal::fromInt(1));

    struct Caso {
        const char* nome;
        std::vector<bool> respostas;  // sell outside the programme?; take the items out?
        size_t itens;
        const char* linhas;           // fp|valor_total of the station's rows
    } casos[] = {{"vendido fora do programa", {true}, 1, "-|30.00"}, {"retirado da venda", {false, true}, 0, ""}};
    servico.stop();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        while (!v.Itens().empty()) v.ExcluirItemSemPerguntar(0);
        v.IncluirProduto(QStringLiteral("7891234567895"));
        v.AlterarPosologia(0, Decimal::fromInt(1));
        ASSERT_TRUE(v.Itens()[0].fp);
        // the audit trail is the owner's: the stations only add to it
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda WHERE estacao = 94"), bancoFP());
        caixas.clear();
        for (bool r : c.respostas) caixas.answer(r);
        EXPECT_FALSE(SolicitarFPVenda(v, contexto()));
        ASSERT_GE(caixas.count(), 2);
        const QString aviso = caixas.shown().front().text;
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("O serviço do Programa Farmácia Popular não respondeu (servidor 127.0.0.1)."))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("venda-os fora do programa")));
        EXPECT_FALSE(aviso.contains(QStringLiteral("Erro")));
        EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Deseja vender fora do Programa Farmácia Popular, pelo preço normal, os "
                                                         "produtos do programa que não foram autorizados?"));
        EXPECT_FALSE(caixas.shown()[1].defaultYes);
        ASSERT_EQ(v.Itens().size(), c.itens);
        EXPECT_EQ(textoFP(QStringLiteral("SELECT COALESCE(string_agg(COALESCE(fp, '-') || '|' || valor_total::numeric(14,2), ';'), '') "
                                         "FROM tmpvendas2_94")),
                  QString::fromLatin1(c.linhas));
        // nothing of the programme holds the sale at the payment any more
        TelaVenda::DadosPagamento d;
        d.ramoAtividade = 4;
        d.itens = 1;
        d.subTotal = Currency::fromInt(1);
        d.codigoCliente = d.codigoVendedor = QStringLiteral("9401");
        for (const auto& it : v.Itens()) d.farmaciaPopular.push_back({it.fp, it.autorizacao});
        EXPECT_FALSE(TelaVenda::VerificaPagamento(d));
        EXPECT_EQ(textoFP(QStringLiteral("SELECT COUNT(*) FROM logexclusoesvenda WHERE estacao = 94")),
                  c.itens ? QStringLiteral("0") : QStringLiteral("1"));
        if (c.itens) EXPECT_EQ(v.Cabecalho().totais.subTotal, Currency::fromString(QStringLiteral("30.00")));
    }
}

}  // namespace
