/*
 * Opens the station's register with the starting amount of each form of money. The constructor
 * builds the fields and takes the shift, Preparar fills in the amounts and the seller, and
 * ConfirmarClick records the opening, prints the voucher and closes. Preparar has to run before
 * the user confirms, because it sets the seller that is recorded with the opening.
 */
#include "cash/ui/frm_abertura_caixa.h"

#include "cash/comprovantes.h"
#include "cash/lancamentos_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace UFuncoesCaixa {

TFrmAberturaCaixa* FrmAberturaCaixa = nullptr;

TFrmAberturaCaixa::TFrmAberturaCaixa(QSqlDatabase db, QWidget* parent)
    : FormCaixa(QStringLiteral("Abertura De Caixa"), QStringLiteral("FrmAberturaCaixa"), db, parent)
{
    // The global points to the form built last; the destructor clears it only if it still points
    // to this one, so an older form can't wipe out a newer one's entry.
    FrmAberturaCaixa = this;
    numero = new QLabel(this);
    data = new QLabel(this);
    caixa = new QLabel(funcoes::vParametrosEstacao, this);
    turno = new QLabel(this);
    formulario()->addRow(QStringLiteral("Número"), numero);
    formulario()->addRow(QStringLiteral("Data"), data);
    for (int i = 0; i < 6; ++i) {
        // Position i means the same form of money in the captions, the column names, these editors
        // and the amounts handed to LancarAbertura.
        valores[i] = new CampoValor(QString::fromLatin1(kColunasFormasCaixa[i]), this);
        formulario()->addRow(QString::fromUtf8(kRotulosFormasCaixa[i]), valores[i]);
        valores[i]->DefinirRotulo(QString::fromUtf8(kRotulosFormasCaixa[i]));
        // The total is added up afresh from all six editors at each change: 100,00 in cash and
        // 50,00 in PIX give 150,00, and lowering the cash to 80,00 gives 130,00. The total editor
        // is created after this loop, so no amount may change before then.
        connect(valores[i], &CampoValor::valorAlterado, this, [this] {
            Currency t;
            for (CampoValor* v : valores) t += v->Valor();
            total->DefinirValor(t);
        });
    }
    total = new CampoValor(QStringLiteral("abertura_total"), this, true);
    formulario()->addRow(QStringLiteral("Total"), total);
    formulario()->addRow(QStringLiteral("CAIXA:"), caixa);
    formulario()->addRow(QStringLiteral("TURNO:"), turno);
    fechamentoAnterior = new CampoValor(QStringLiteral("fechamento_anterior"), this, true);
    formulario()->addRow(QStringLiteral("Fechamento Anterior"), fechamentoAnterior);
    adicionarBotoes();
    connect(confirmar, &QPushButton::clicked, this, &TFrmAberturaCaixa::ConfirmarClick);

    // The shift is taken when the form is built, and the same number is shown, announced to the
    // host and recorded on confirming.
    vTurno = GerarTurno(db_);
    turno->setText(QString::number(vTurno));
    Host().AtualizarUsuarioCaixa(QStringLiteral("Usuário: ") + Host().UsuarioLogin() + QStringLiteral(" Caixa: ") +
                                 funcoes::vParametrosEstacao + QStringLiteral(" Turno: ") + QString::number(vTurno));
}

TFrmAberturaCaixa::~TFrmAberturaCaixa()
{
    if (FrmAberturaCaixa == this) FrmAberturaCaixa = nullptr;
}

// Returns false when the form is about to close because the user has no seller, so the caller
// shouldn't go on with it.
bool TFrmAberturaCaixa::Preparar()
{
    const std::optional<FechamentoAnterior> anterior = UltimoFechamento(db_, funcoes::NumeroEstacao());
    // A station with no earlier closing shows zero here, and its amounts start at zero even when
    // the parameter asks for the last closing's values.
    fechamentoAnterior->DefinirValor(anterior ? anterior->fechamento : Currency());
    data->setText(RelogioNegocio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    if (p.Logico(QStringLiteral("abrir_caixa_com_valores_ultimo_fechamento")) && anterior) {
        for (int i = 0; i < 6; ++i) valores[i]->DefinirValor(anterior->valores[i]);
        // Set after the six amounts, so the recorded closing is what stands in the total, whatever
        // their change handler put there.
        total->DefinirValor(anterior->fechamento);
    } else {
        for (CampoValor* v : valores) v->DefinirValor(Currency());
        total->DefinirValor(Currency());
    }
    const bool travar = p.Logico(QStringLiteral("travar_campos_de_abertura"));
    // Locking applies to copied and zeroed amounts alike; the opening can still be confirmed.
    for (CampoValor* v : valores) v->setEnabled(!travar);

    const VendedorUsuario vendedor = VendedorDoUsuario(db_, Host().UsuarioId());
    codigoVendedor_ = vendedor.codigo;
    nomeVendedor_ = vendedor.nome;
    // A seller code of 0 means none is linked. That matters in the modo_pdv setting alone;
    // otherwise the opening is recorded with code 0.
    if (LinhaParametros::Ler(QStringLiteral("parametros_venda"), db_).Logico(QStringLiteral("modo_pdv")) &&
        codigoVendedor_ == 0) {
        funcoes::Alerta(QStringLiteral("Usuário não está vinculado a um vendedor, verifique!"));
        // The close waits for the event loop, because closing deletes the form and this method is
        // still running on it.
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    // the amounts were written after the form showed: "100" typed at once replaces the "0,00"
    valores[0]->setFocus();
    valores[0]->selectAll();
    return true;
}

void TFrmAberturaCaixa::ConfirmarClick()
{
    // Nothing has been recorded yet, so a failed check simply leaves the form open with its
    // amounts.
    if (!funcoes::ConferirValores(valores)) return;
    DadosAbertura d;
    d.data = RelogioNegocio::Hoje();
    d.turno = vTurno;
    // The amounts are read from the editors as they are now, so changes made after Preparar are
    // what gets recorded.
    for (int i = 0; i < 6; ++i) d.valores[i] = valores[i]->Valor();
    d.total = total->Valor();
    d.codigoVendedor = codigoVendedor_;
    d.nomeVendedor = nomeVendedor_;
    int n = 0;
    try {
        n = LancarAbertura(db_, d);
    } catch (const ECaixa& e) {
        // This refusal closes the form, while the general handler below keeps it open. It has to
        // come first to be told apart from other exceptions.
        funcoes::Alerta(e.Message());
        close();
        return;
    } catch (const std::exception& e) {
        // an opening that may stand is never told failed: the amounts stay for the check
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a abertura do caixa era gravada"), QStringLiteral("o caixa foi aberto"),
             QStringLiteral("se o caixa desta estação está aberto"), QStringLiteral("abrir de novo"), {}}));
        return;
    }
    numero->setText(QString::number(n));
    // The register is open from here on: a failed voucher is reported and the form still closes,
    // so that nobody confirms a second opening.
    try {
        // Has its own try block so that a printing error can't be mistaken for a failed opening.
        imprimirAbertura(n);
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro no momento de imprimir a abertura.") + u'\r' +
                      QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
    funcoes::Aviso(QStringLiteral("Caixa Aberto !"));
    close();
}

void TFrmAberturaCaixa::imprimirAbertura(int n)
{
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    const ImpressoraCaixa i = ImpressoraCaixa::De(p);
    // Leaves quietly unless a generic printer is set up and the voucher is switched on; the
    // opening doesn't depend on it.
    if (!i.generica || !p.Logico(QStringLiteral("imprimir_abertura"))) return;
    ImprimirComprovante(windowTitle(),
                        ComprovanteAbertura(i.cfg, EmpresaComprovante::Ler(db_), RelogioNegocio::Agora(), n,
                                            RelogioNegocio::Hoje(), total->Valor(), Host().UsuarioNome()),
                        i.setaImpressora, i.outraImpressora);
}

}  // namespace UFuncoesCaixa
