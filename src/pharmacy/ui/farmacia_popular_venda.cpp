#include "pharmacy/ui/farmacia_popular_venda.h"

#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "sales/print/impressao_venda.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/venda_aberta.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace farmacia::ui {

namespace {

const QString kAutorizado = QStringLiteral("Pré Autorizado");

void mostrarRetorno(const QString& texto)
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Retorno Farmácia popular"));
    auto* v = new QVBoxLayout(&d);
    auto* t = new QPlainTextEdit(texto);
    t->setReadOnly(true);
    v->addWidget(t);
    d.resize(520, 420);
    funcoes::ExecutarModal(d);
}

QString portaDaEstacao(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(porta, '') FROM parametros_venda WHERE estacao = :pE"),
                             {{QStringLiteral(":pE"), estacao}}, db)
        .toString();
}

void guardar(QSqlDatabase db, const popular::Solicitacao& s)
{
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO farmacia_popular_solicitacao (estacao, loja, codigo_vendedor, cpf_paciente, co_solicitacao, "
                       "nu_autorizacao, status_solicitacao) VALUES (:pE, :pL, :pV, :pC, :pS, :pA, :pT) ON CONFLICT (estacao) DO "
                       "UPDATE SET loja = EXCLUDED.loja, codigo_vendedor = EXCLUDED.codigo_vendedor, cpf_paciente = "
                       "EXCLUDED.cpf_paciente, co_solicitacao = EXCLUDED.co_solicitacao, nu_autorizacao = EXCLUDED.nu_autorizacao, "
                       "status_solicitacao = EXCLUDED.status_solicitacao"),
        {{QStringLiteral(":pE"), s.estacao},
         {QStringLiteral(":pL"), s.loja},
         {QStringLiteral(":pV"), s.codigoVendedor},
         {QStringLiteral(":pC"), s.cpfPaciente.left(14)},
         {QStringLiteral(":pS"), s.coSolicitacao},
         {QStringLiteral(":pA"), s.nuAutorizacao},
         {QStringLiteral(":pT"), s.statusSolicitacao.left(250)}},
        db);
}

void esquecer(QSqlDatabase db, int estacao)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM farmacia_popular_solicitacao WHERE estacao = :pE"), {{QStringLiteral(":pE"), estacao}},
                        db);
}

bool semAutorizacao(const TelaVenda::ItemAberto& i)
{
    return i.fp && !i.autorizacao.trimmed().startsWith(QStringLiteral("Pré"));
}

}  // namespace

void OferecerVendaForaDoPrograma(TelaVenda::VendaAberta& venda)
{
    if (std::none_of(venda.Itens().begin(), venda.Itens().end(), semAutorizacao)) return;
    if (funcoes::perguntaNao(QStringLiteral("Deseja vender fora do Programa Farmácia Popular, pelo preço normal, os produtos "
                                            "do programa que não foram autorizados?"))) {
        venda.VenderForaDoProgramaFP();
        return;
    }
    if (funcoes::perguntaNao(QStringLiteral("Deseja retirar da venda os produtos do Programa Farmácia Popular que não foram "
                                            "autorizados?")))
        venda.RetirarItensNaoAutorizadosFP();
}

ContextoFPVenda ContextoFPVendaPadrao(int loja)
{
    ContextoFPVenda c;
    c.loja = loja;
    c.cliente = [](QSqlDatabase db, int estacao, int lj) {
        const QString modo =
            funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(farmaciapopular_modo, '') FROM parametros_nota WHERE estacao = :pE AND "
                                             "loja = :pL"),
                              {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), lj}}, db)
                .toString();
        return std::make_unique<popular::ClienteFP>(popular::EnderecoDoModo(modo));
    };
    c.mostrar = mostrarRetorno;
    c.imprimir = [](const QStringList& linhas, int) { return !linhas.isEmpty(); };
    return c;
}

bool SolicitarFPVenda(TelaVenda::VendaAberta& venda, const ContextoFPVenda& c)
{
    QSqlDatabase db = venda.Banco();
    const TelaVenda::CabecalhoAberto& cab = venda.Cabecalho();
    const QStringList recusas = popular::RecusasDataReceita(cab.dataPrescricao, c.hoje());
    for (const QString& r : recusas) funcoes::Alerta(r);
    if (!recusas.isEmpty()) return false;
    if (venda.Itens().empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum Produto incluido"));
        return false;
    }
    popular::Solicitacao s;
    s.estacao = venda.Estacao();
    s.loja = c.loja;
    s.codigoVendedor = cab.codigoVendedor;
    s.cpfPaciente = cab.cpfCnpj;
    if (cab.codigoCliente > 0)
        s.cpfPaciente = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(cpf, '') FROM clientes WHERE codigo = :nCod"),
                                          {{QStringLiteral(":nCod"), cab.codigoCliente}}, db)
                            .toString();
    s.crm = cab.crmMedico > 0 ? QString::number(cab.crmMedico) : QString();
    s.ufCrm = cab.ufCrm;
    s.dataReceita = cab.dataPrescricao;
    std::vector<int> linhas;
    for (size_t i = 0; i < venda.Itens().size(); ++i) {
        const TelaVenda::ItemAberto& it = venda.Itens()[i];
        if (!it.fp) continue;
        popular::ItemSolicitacao item;
        item.codigoBarra = QString::number(it.codigoProduto);
        item.nome = it.nome;
        item.qtd = it.linha.qtd;
        item.comprimidos = it.qtdComprimidos;
        item.prescrita = it.qtdPrescrita;
        item.valorFp = Decimal::fromCurrency(it.valorFp);
        s.itens << item;
        linhas.push_back(int(i));
    }
    try {
        auto cliente = c.cliente(db, s.estacao, s.loja);
        popular::Solicitar(db, *cliente, s, c.hoje());
    } catch (const popular::EServicoFPIndisponivel& e) {
        // the sale need not wait for the service: its items may go outside the programme
        funcoes::Alerta(e.Message());
        OferecerVendaForaDoPrograma(venda);
        return false;
    } catch (const std::exception& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        return false;
    }
    for (int k = 0; k < s.itens.size(); ++k) {
        const popular::ItemSolicitacao& i = s.itens[k];
        if (i.autorizacao.isEmpty()) continue;
        venda.DefinirAutorizacaoFP(linhas[size_t(k)], i.autorizacao, i.valorPaciente.toCurrency(), i.valorDatasus.toCurrency());
    }
    if (s.autorizada) guardar(db, s);
    else esquecer(db, s.estacao);
    if (c.mostrar) c.mostrar(s.texto);
    OferecerVendaForaDoPrograma(venda);
    return s.autorizada;
}

std::optional<popular::Confirmacao> ConfirmarFPVenda(TelaVenda::VendaAberta& venda, int numeroVenda, const ContextoFPVenda& c)
{
    QSqlDatabase db = venda.Banco();
    const bool preAutorizada = std::any_of(venda.Itens().begin(), venda.Itens().end(), [](const TelaVenda::ItemAberto& i) {
        return i.fp && i.autorizacao.trimmed() == kAutorizado;
    });
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT loja, codigo_vendedor, cpf_paciente, co_solicitacao, nu_autorizacao, status_solicitacao "
                                       "FROM farmacia_popular_solicitacao WHERE estacao = :pE"),
                     {{QStringLiteral(":pE"), venda.Estacao()}});
    if (!preAutorizada || !q.next()) return std::nullopt;
    popular::Solicitacao s;
    s.estacao = venda.Estacao();
    s.loja = q.value(0).toInt();
    s.codigoVendedor = q.value(1).toInt();
    s.cpfPaciente = q.value(2).toString();
    s.coSolicitacao = q.value(3).toString();
    s.nuAutorizacao = q.value(4).toString();
    s.statusSolicitacao = q.value(5).toString();
    s.autorizada = true;
    auto cliente = c.cliente(db, s.estacao, s.loja);
    const popular::Confirmacao r = popular::Confirmar(db, *cliente, s, numeroVenda, c.hoje());
    esquecer(db, s.estacao);
    if (c.mostrar && !r.texto.isEmpty()) c.mostrar(r.texto);
    if (!r.erroRegistro.isEmpty()) funcoes::Erro(r.erroRegistro);
    if (!r.cupom.isEmpty() && c.imprimir) c.imprimir(r.cupom, s.estacao);
    return r;
}

void ImprimirCupomDaVenda(QSqlDatabase db, int estacao, int numeroVenda, const ContextoFPVenda& c)
{
    const QString cupom = funcoes::ValorSQL(QStringLiteral("SELECT cupom_vinculado FROM farmacia_popular WHERE numero_cupom = :pN AND "
                                                           "COALESCE(estornada, 'N') <> 'S' ORDER BY pk DESC LIMIT 1"),
                                            {{QStringLiteral(":pN"), numeroVenda}}, db)
                              .toString();
    const QStringList linhas = cupom.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!linhas.isEmpty() && c.imprimir) c.imprimir(linhas, estacao);
}

void LigarFarmaciaPopularVenda(std::function<int()> loja)
{
    // the station's printer of the database in use
    auto contexto = [loja](QSqlDatabase db) {
        ContextoFPVenda c = ContextoFPVendaPadrao(loja ? loja() : 1);
        c.imprimir = [db](const QStringList& linhas, int estacao) {
            return popular::ImprimirCupomVinculado(linhas, portaDaEstacao(db, estacao), QStringLiteral("Cupom Vinculado"));
        };
        return c;
    };
    TelaVenda::FarmaciaPopularTela().solicitar = [contexto](TelaVenda::TFrmInclusaoVendas& f) {
        SolicitarFPVenda(f.Venda(), contexto(f.Venda().Banco()));
    };
    TelaVenda::FarmaciaPopularTela().confirmar = [contexto](TelaVenda::VendaAberta& v, int numero) {
        ConfirmarFPVenda(v, numero, contexto(v.Banco()));
    };
    UFuncoesVendas::ImpressaoFarmaciaPopular() = [contexto](QSqlDatabase db, int estacao, int numero) {
        ImprimirCupomDaVenda(db, estacao, numero, contexto(db));
    };
}

}  // namespace farmacia::ui
