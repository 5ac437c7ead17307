/*
 * Turns a skin's name into one style sheet for the whole application, and runs the window where
 * the skin is chosen. The window fills its controls from the station's row, and each change in the
 * list is applied at once as a preview. Confirming writes the choices to the row and posts them;
 * every other way out goes through reject, which drops the edits and applies the stored skin
 * again. The name read when the window opens is what makes that return possible.
 */
#include "shell/principal/ui/frmskin.h"

#include "shell/mensagens.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace shell {

// The first entry must stay "NENHUMA": the window selects index 0 when the stored name is not in
// the list, and Confirmar compares the chosen text with that word to decide ATIVO.
const QStringList& NomesSkins()
{
    static const QStringList n = {
        "NENHUMA",         "Black",           "Blue",           "Caramel",        "Coffee",         "Darkroom",
        "DarkSide",        "Foggy",           "GlassOceans",    "iMaginary",      "Lilian",         "LiquidSky",
        "LondonLiquidSky", "McSkin",          "MoneyTwins",     "Office2007Black", "Office2007Blue", "Office2007Green",
        "Office2007Pink",  "Office2007Silver", "Pumpkin",       "Seven",          "Sharp",          "Silver",
        "Springtime",      "Stardust",        "Summer2008",     "UserSkin",       "Valentine",      "Xmas2008Blue"};
    return n;
}

// Names are compared in lower case and the first matching family wins. "Office2007Blue" and
// "Xmas2008Blue" get the blue sheet because they contain "blue", while "LiquidSky" must match
// whole, so "LondonLiquidSky" matches nothing and gets the plain look. With ativo false the name
// is not looked at.
void AplicarSkin(const QString& nome, bool ativo)
{
    // A colour set for every widget holds in every state: each skin also says how a disabled widget
    // looks, else a disabled button or field would look like one that can be used.
    const QString desabilitadoClaro = QStringLiteral(" QWidget:disabled{color:#9A9A9A;} QPushButton:disabled{border:1px solid #C8C8C8;}");
    QString qss;
    if (ativo) {
        const QString n = nome.toLower();
        if (n == QLatin1String("black") || n == QLatin1String("darkroom") || n == QLatin1String("darkside") ||
            n == QLatin1String("office2007black"))
            qss = QStringLiteral("QWidget{background:#2B2B2B;color:#EEEEEE;} QLineEdit,QComboBox,QSpinBox{background:#3C3C3C;}"
                                 "QPushButton{background:#444;border:1px solid #666;padding:4px;}"
                                 " QWidget:disabled{color:#808080;} QPushButton:disabled{background:#363636;border:1px solid #4A4A4A;}");
        else if (n.contains(QLatin1String("blue")) || n == QLatin1String("liquidsky") || n == QLatin1String("glassoceans"))
            qss = QStringLiteral("QWidget{background:#E8F0FB;color:#10243E;} QPushButton{background:#C7DAF5;border:1px solid "
                                 "#7FA3D6;padding:4px;}") + desabilitadoClaro;
        else if (n == QLatin1String("silver") || n == QLatin1String("office2007silver") || n == QLatin1String("seven"))
            qss = QStringLiteral("QWidget{background:#F0F0F0;color:#202020;} QPushButton{background:#E0E0E0;border:1px solid "
                                 "#A0A0A0;padding:4px;}") + desabilitadoClaro;
        else if (n == QLatin1String("caramel") || n == QLatin1String("coffee") || n == QLatin1String("pumpkin"))
            qss = QStringLiteral("QWidget{background:#F5EBDD;color:#3B2A1A;} QPushButton{background:#E2C9A6;border:1px solid "
                                 "#A07C55;padding:4px;}") + desabilitadoClaro;
    }
    // A colour set for every widget also paints a menu's items and a calendar's weekday row: the
    // item under the keyboard or the mouse stands out in the skin's highlight, and the weekday row's
    // background (the alternate base, else left light) takes the skin's own, so its text reads.
    if (!qss.isEmpty()) {
        // The dark family is recognised by the opening text of its own sheet, so a change to that
        // first rule or its background colour must be repeated here, or the dark skin gets the
        // light highlight colours.
        const bool escuro = qss.startsWith(QStringLiteral("QWidget{background:#2B2B2B"));
        // The arg call binds to this literal before the append, so only the added rules are
        // scanned for place markers. %1, the highlight, fills both the menu and the calendar
        // selection; %2 is the calendar's alternate row.
        qss += QStringLiteral(" QMenuBar::item:selected,QMenu::item:selected{background:%1;color:#FFFFFF;}"
                              " QCalendarWidget QAbstractItemView{alternate-background-color:%2;selection-background-color:%1;"
                              "selection-color:#FFFFFF;}")
                   .arg(escuro ? QStringLiteral("#3D6EA5") : QStringLiteral("#2F62B0"),
                        escuro ? QStringLiteral("#303030") : QStringLiteral("#F2F2F2"));
    }
    // The new sheet replaces the previous one whole; an empty one takes the last skin away and
    // brings the plain look back. Without an application object nothing is done.
    if (qApp) qApp->setStyleSheet(qss);
}

TFrmSkin::TFrmSkin(ConjuntoParametros& aparencia, QWidget* parent) : QDialog(parent), aparencia_(aparencia)
{
    setObjectName(QStringLiteral("FrmSkin"));
    setWindowTitle(QStringLiteral("Personalize o sistema"));
    resize(565, 537);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Aparência"), this));
    skins = new QComboBox(this);
    skins->setObjectName(QStringLiteral("skins"));
    skins->addItems(NomesSkins());
    l->addWidget(skins);
    auto* prot = new QGroupBox(QStringLiteral("Proteção de tela"), this);
    auto* pl = new QHBoxLayout(prot);
    Sim = new QRadioButton(QStringLiteral("Sim"), prot);
    Nao = new QRadioButton(QStringLiteral("Não"), prot);
    pl->addWidget(Sim);
    pl->addWidget(Nao);
    l->addWidget(prot);
    auto* tempo = new QGroupBox(QStringLiteral("Tempo (Minutos)"), this);
    auto* tl = new QHBoxLayout(tempo);
    SEMinutos = new QSpinBox(tempo);
    SEMinutos->setRange(1, 999);
    tl->addWidget(SEMinutos);
    l->addWidget(tempo);
    auto* modelos = new QGroupBox(QStringLiteral("Modelos"), this);
    auto* ml = new QHBoxLayout(modelos);
    ml->addWidget(new QPushButton(QStringLiteral(" &Incluir - [F2] "), modelos));
    ml->addWidget(new QPushButton(QStringLiteral("[F8] - A&bandonar"), modelos));
    l->addWidget(modelos, 1);
    auto* b = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancelar);
    l->addLayout(b);

    // Kept before any preview can run, because reject needs the name that was in force when the
    // window opened.
    skinGuardada_ = aparencia_.Texto(QStringLiteral("SKIN"));
    const int i = skins->findText(skinGuardada_);
    skins->setCurrentIndex(i < 0 ? 0 : i);
    // A station with no value yet counts as having the screen saver on; only a stored false
    // selects "Não".
    const QVariant ativa = aparencia_.Valor(QStringLiteral("PROTECAO_TELA_ATIVA"));
    (ativa.isNull() || ativa.toBool() ? Sim : Nao)->setChecked(true);
    // A missing, zero or negative time shows as 5 minutes; a stored 20 shows as 20, and the spin
    // box holds anything above 999 to 999.
    const int min = aparencia_.Inteiro(QStringLiteral("PROTECAO_TELA_TEMPO"));
    SEMinutos->setValue(min > 0 ? min : 5);
    // Connected after the stored skin has been selected, so opening the window does not apply a
    // skin by itself. The preview passes true even for "NENHUMA", which matches no family and so
    // gives the plain look.
    connect(skins, &QComboBox::currentTextChanged, this, [](const QString& n) { AplicarSkin(n, true); });
    connect(ok, &QPushButton::clicked, this, &TFrmSkin::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmSkin::Cancelar);
}

void TFrmSkin::Confirmar()
{
    const QString nome = skins->currentText();
    // Tested before the first Definir: with no row to hold the values the window stays open, and
    // the previewed skin stays applied until the user cancels.
    if (aparencia_.Vazio()) {
        funcoes::Alerta(QStringLiteral("Esta estação não tem registro de aparência."));
        return;
    }
    aparencia_.Definir(QStringLiteral("SKIN"), nome);
    // ATIVO follows from the name: "NENHUMA" stores "N", any other name "S". reject reads this
    // column to decide whether the stored skin is applied.
    aparencia_.Definir(QStringLiteral("ATIVO"), nome == QLatin1String("NENHUMA") ? QStringLiteral("N") : QStringLiteral("S"));
    aparencia_.Definir(QStringLiteral("PROTECAO_TELA_ATIVA"), Sim->isChecked());
    aparencia_.Definir(QStringLiteral("PROTECAO_TELA_TEMPO"), SEMinutos->value());
    AplicarSkin(nome, nome != QLatin1String("NENHUMA"));
    funcoes::Alerta(QStringLiteral("Alteração Feita com sucesso!!"));
    aparencia_.Post();
    accept();
}

void TFrmSkin::Cancelar() { reject(); }

void TFrmSkin::reject()
{
    // The edits are dropped first so that ATIVO below is read from the stored row and agrees with
    // skinGuardada_, which also holds the stored state.
    aparencia_.Cancelar();
    AplicarSkin(skinGuardada_, aparencia_.Texto(QStringLiteral("ATIVO")) == QLatin1String("S"));
    QDialog::reject();
}

}  // namespace shell
