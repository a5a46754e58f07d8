// A dialog on a template of the resource instance, run modally by DoModal.
#ifndef NEMBRILL_FRAMEWORK_DIALOG_H
#define NEMBRILL_FRAMEWORK_DIALOG_H

#include <windows.h>

#include "framework/Window.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog(UINT templateId, CWnd* parent);

    // Creates the window from the template, disables the owner and dispatches the thread's
    // messages until EndDialog; then calls DestroyWindow, enables the owner again and returns
    // EndDialog's result, or -1 when the window could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner);
    void RunModalLoop();

    int m_nModalResult;
    BOOL m_bContinueModal;
};

#endif
