#pragma once
// The header of a sale on prescription ("Saida de Medicamentos"): the prescription, its prescriber
// (typed registration number looked up as a CRM, then as an RMS), the buyer and the use; the patient
// of an antimicrobial prescription (kind 5) for human use. The save's checks in the Part's order; a
// new sale is written only when saved, an unposted one only while still unposted, a posted one only
// shown.

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <map>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace farmacia::ui {

class CabecalhoSaida : public QDialog {
    Q_OBJECT
public:
    // lancamento 0: a new sale dated `hoje`, for human use.
    CabecalhoSaida(QSqlDatabase db, int lancamento, QDate hoje, QWidget* parent = nullptr);
    bool Salvar();           // true when written (or, for a posted sale, when only closed)
    int Lancamento() const { return lancamento_; }
    QWidget* Campo(const QString& coluna) const;
    // The value a field shows, and setting it as if typed.
    QString Texto(const QString& coluna) const;
    void Definir(const QString& coluna, const QString& texto);
    QStringList Conselhos() const;
    bool PacienteVisivel() const;
    void ProcurarPrescritor();  // the typed registration number
    // The prescriber's look-up (the registration's button or F6): name, CRM (else RMS) and state.
    void PesquisarPrescritor();

    static const QStringList& OrgaosExpedidores();

private:
    void conselhos(bool mudouTipo);
    QSqlDatabase db_;
    int lancamento_;
    bool lancado_ = false;
    std::map<QString, QWidget*> campos_;
    QGroupBox* paciente_ = nullptr;
};

}  // namespace farmacia::ui
